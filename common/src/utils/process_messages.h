// The CEF process messages between the browser process and a render process, with their
// arguments (strings unless said otherwise). The browser side writes and reads the same names.
#pragma once

namespace qorl::tavhtmlengine::process_message {

// Browser process to render process.
// [0] callback id, [1] result text: to the record with that id; a run-once record is removed.
inline constexpr char kCallJavaScript[] = "CallJavaScript";
// No arguments: to the scale-factor handler the server proxy names, with the empty text.
inline constexpr char kScaleFactorChanged[] = "ScaleFactorChanged";
// [0] the chosen menu item's id: to the context-menu callback.
inline constexpr char kContextMenuCallback[] = "ContextMenuCallback";
// No arguments: to the certificate-error callback, with the empty text.
inline constexpr char kCallInvalidCertificateCallback[] = "CallInvalidCertificateCallback";

// Render process to browser process.
// [0] callback type, [1] callback id: once per callback type of a released context.
inline constexpr char kContextReleased[] = "ContextReleased";
// [0] int: the new focus-state word.
inline constexpr char kImportantNodeGainedFocus[] = "ImportantNodeGainedFocus";
inline constexpr char kImportantNodeLostFocus[] = "ImportantNodeLostFocus";
// No arguments: the page registered a certificate-error callback.
inline constexpr char kRegisterInvalidCertificateCallback[] = "RegisterInvalidCertificateCallback";
// [0] the key-interest text, or null.
inline constexpr char kRegisterKeyEventsInterest[] = "RegisterKeyEventsInterest";
// [0] the menu definition, as the page gave it.
inline constexpr char kSetContextMenuByXML[] = "SetContextMenuByXML";
inline constexpr char kSetContextMenuByJSON[] = "SetContextMenuByJSON";
// [0] the item definition, as the page gave it.
inline constexpr char kUpdateContextMenuItem[] = "UpdateContextMenuItem";

}  // namespace qorl::tavhtmlengine::process_message
