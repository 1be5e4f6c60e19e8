// The module's entry point: its functions, for the loader in the engine.
#include "mac/src/utils/appkit_dialogs.h"

namespace qorl::tavhtmlengine::util::fs {

NSRunningApplication* TakeFront();
void GiveFrontBack(NSRunningApplication* front);
NSArray* RunOpenPanel(const OpenPanelOptions& options);
NSString* RunSavePanel(const SavePanelOptions& options);
void AskCredentials(NSString* informative, std::vector<std::wstring>& answer);

}  // namespace qorl::tavhtmlengine::util::fs

using qorl::tavhtmlengine::util::fs::AppKitDialogs;

extern "C" __attribute__((visibility("default"))) const AppKitDialogs* TAVAppKitDialogs() {
  using namespace qorl::tavhtmlengine::util::fs;
  static const AppKitDialogs dialogs = {TakeFront, GiveFrontBack, RunOpenPanel, RunSavePanel,
                                        AskCredentials};
  return &dialogs;
}
