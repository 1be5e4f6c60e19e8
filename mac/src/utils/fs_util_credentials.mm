#include "mac/src/utils/fs_util_dialogs.h"

#import <Foundation/Foundation.h>

#include <string>

#include "cocoa/ObjCExceptionGuard.h"
#include "foundation/util/KTLog.h"
#include "mac/src/utils/appkit_dialogs.h"

using ktfoundation::util::KTLog;

namespace qorl::tavhtmlengine::util::fs {

std::vector<std::wstring> ExecuteGetAuthCredentials(const CefString& host, int32_t port) {
  const std::string informative =
      host.ToString() + ":" + std::to_string(port) + " require username and password";
  std::vector<std::wstring> answer;
  std::string failure;
  const AppKitDialogs* dialogs = LoadAppKitDialogs(failure);
  if (dialogs == nullptr) {
    KTLog::Warn("GetAuthCredentials: no dialog could be shown: %s", failure.c_str());
    return answer;
  }
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  NSException* raised = tav::cocoa::CatchNSException([&] {
    NSString* text = [[[NSString alloc] initWithBytes:informative.data()
                                               length:informative.size()
                                             encoding:NSUTF8StringEncoding] autorelease];
    dialogs->askCredentials(text, answer);
  });
  if (raised != nil) {
    answer.clear();
    KTLog::Warn("GetAuthCredentials: no dialog could be shown: %s: %s", [[raised name] UTF8String],
                [[raised reason] UTF8String]);
  }
  [pool release];
  return answer;
}

}  // namespace qorl::tavhtmlengine::util::fs
