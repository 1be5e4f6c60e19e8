// The switch that the browser-side driver adds to a sub-process's command line: its value is the
// number of the sub-process's end of the channel to the driver. Without it (or with a value that
// names no open socket) a sub-process behaves as CEF's own would, with nobody to drive it.
#ifndef TAV_PLATFORM_CEF_TAV_CEF_CHANNELSWITCH_H_
#define TAV_PLATFORM_CEF_TAV_CEF_CHANNELSWITCH_H_

namespace tav::cef {

constexpr char kChannelSwitch[] = "tav-cef-channel";

}  // namespace tav::cef

#endif  // TAV_PLATFORM_CEF_TAV_CEF_CHANNELSWITCH_H_
