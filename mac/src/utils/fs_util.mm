#include "mac/src/utils/fs_util.h"

#import <Foundation/Foundation.h>

#include <cerrno>
#include <cstdio>

#include "cocoa/FileManagerAdditions.h"
#include "common/src/utils/encoding_util.h"
#include "common/src/utils/process_util.h"

namespace qorl::tavhtmlengine::util::fs {

namespace {

namespace encoding = qorl::tavhtmlengine::util::encoding;

// The platform work of a native runs in a Cocoa pool of its own, drained before it answers.
class CocoaPool {
 public:
  CocoaPool() : pool_([[NSAutoreleasePool alloc] init]) {}
  ~CocoaPool() { [pool_ release]; }
  CocoaPool(const CocoaPool&) = delete;
  CocoaPool& operator=(const CocoaPool&) = delete;

 private:
  NSAutoreleasePool* pool_;
};

// Exactly `count` arguments, all texts.
bool AreTexts(const CefV8ValueList& arguments, size_t count) {
  if (arguments.size() != count) return false;
  for (const scoped_refptr<CefV8Value>& argument : arguments) {
    if (!argument->IsString()) return false;
  }
  return true;
}

// The path argument trimmed of white space. False when nothing is left, or when it holds U+0000:
// the system would take the path only up to it.
bool TakePath(const scoped_refptr<CefV8Value>& argument, std::string& path) {
  path = argument->GetStringValue().ToString();
  return IsPathValid(path) && path.find('\0') == std::string::npos;
}

NSString* PlatformPath(const std::string& path) {
  return [[[NSString alloc] initWithBytes:path.data()
                                   length:path.size()
                                 encoding:NSUTF8StringEncoding] autorelease];
}

NativeStatus StatusOf(NSError* error, bool reading) {
  return static_cast<NativeStatus>(ConvertNSErrorCode(error, reading));
}

// Natives with one path argument and no result other than their status: the platform call
// answers whether it worked and fills the error object when it did not.
template <typename Call>
NativeStatus OnPath(const CefV8ValueList& arguments, Call call) {
  std::string path;
  if (!AreTexts(arguments, 1) || !TakePath(arguments[0], path)) return StatusBadArguments;
  CocoaPool pool;
  NSError* error = nil;
  return call([NSFileManager defaultManager], PlatformPath(path), &error) ? StatusOk
                                                                          : StatusOf(error, false);
}

}  // namespace

void EscapeJSONString(const std::string& input, std::string& output) {
  output.clear();
  output.reserve(input.size() + 2);
  for (const char c : input) {
    switch (c) {
      case '"':
        output += "\\\"";
        break;
      case '\\':
        output += "\\\\";
        break;
      case '\b':
        output += "\\b";
        break;
      case '\f':
        output += "\\f";
        break;
      case '\n':
        output += "\\n";
        break;
      case '\r':
        output += "\\r";
        break;
      case '\t':
        output += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[7];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
          output += escaped;
        } else {
          output += c;
        }
    }
  }
}

void NSArrayToJSONString(NSArray* items, std::string& output, bool urlItems) {
  output = "[";
  const NSUInteger count = [items count];
  std::string escaped;
  for (NSUInteger i = 0; i < count; ++i) {
    id item = [items objectAtIndex:i];
    NSString* text = urlItems ? [static_cast<NSURL*>(item) path] : static_cast<NSString*>(item);
    // By length: a name may hold U+0000, which UTF8String would end the text at.
    NSData* bytes = [text dataUsingEncoding:NSUTF8StringEncoding];
    EscapeJSONString(std::string(static_cast<const char*>([bytes bytes]), [bytes length]), escaped);
    output += '"';
    output += escaped;
    output += '"';
    if (i + 1 < count) output += ", ";
  }
  output += "]";
}

int ConvertNSErrorCode(NSError* error, bool reading) {
  if (error == nil || [error code] == 0) return StatusFailed;
  const NSInteger code = [error code];
  NSString* domain = [error domain];
  if ([domain isEqualToString:NSPOSIXErrorDomain]) {
    switch (code) {
      case EPERM:
      case EACCES:
        return reading ? StatusReadDenied : StatusWriteDenied;
      case ENOENT:
        return StatusNotFound;
      case ENOSPC:
        return StatusDiskFull;
      case EROFS:
        return StatusWriteDenied;
      default:
        return StatusFailed;
    }
  }
  if ([domain isEqualToString:NSCocoaErrorDomain]) {
    switch (code) {
      case NSFileNoSuchFileError:
      case NSFileReadNoSuchFileError:
        return StatusNotFound;
      case NSFileReadNoPermissionError:
        return StatusReadDenied;
      case NSFileReadInapplicableStringEncodingError:
        return StatusBadEncoding;
      case NSFileWriteNoPermissionError:
      case NSFileWriteVolumeReadOnlyError:
        return StatusWriteDenied;
      case NSFileWriteOutOfSpaceError:
        return StatusDiskFull;
      default:
        return StatusFailed;
    }
  }
  return StatusFailed;
}

NativeStatus ExecuteReadDir(const CefV8ValueList& arguments, scoped_refptr<CefV8Value>& retval,
                            CefString& /*exception*/) {
  retval = CefV8Value::CreateString("");
  std::string path;
  if (!AreTexts(arguments, 1) || !TakePath(arguments[0], path)) return StatusBadArguments;
  CocoaPool pool;
  NSError* error = nil;
  NSArray* names = [[NSFileManager defaultManager] contentsOfDirectoryAtPath:PlatformPath(path)
                                                                       error:&error];
  if (names == nil) return StatusOf(error, true);
  std::string listing;
  NSArrayToJSONString(names, listing, false);
  retval = CefV8Value::CreateString(listing);
  return StatusOk;
}

NativeStatus ExecuteMakeDir(const CefV8ValueList& arguments, scoped_refptr<CefV8Value>& /*retval*/,
                            CefString& /*exception*/) {
  return OnPath(arguments, [](NSFileManager* files, NSString* path, NSError** error) {
    return [files createDirectoryAtPath:path
            withIntermediateDirectories:YES
                             attributes:nil
                                  error:error];
  });
}

NativeStatus ExecuteRename(const CefV8ValueList& arguments, scoped_refptr<CefV8Value>& /*retval*/,
                           CefString& /*exception*/) {
  std::string from;
  std::string to;
  if (!AreTexts(arguments, 2) || !TakePath(arguments[0], from) || !TakePath(arguments[1], to)) {
    return StatusBadArguments;
  }
  CocoaPool pool;
  NSFileManager* files = [NSFileManager defaultManager];
  NSString* target = PlatformPath(to);
  if ([files fileExistsAtPath:target]) return StatusTargetExists;
  NSError* error = nil;
  if ([files moveItemAtPath:PlatformPath(from) toPath:target error:&error]) return StatusOk;
  return StatusOf(error, false);
}

NativeStatus ExecuteIsDirectory(const CefV8ValueList& arguments, scoped_refptr<CefV8Value>& retval,
                                CefString& /*exception*/) {
  retval = CefV8Value::CreateBool(false);
  std::string path;
  if (!AreTexts(arguments, 1) || !TakePath(arguments[0], path)) return StatusBadArguments;
  CocoaPool pool;
  BOOL directory = NO;
  if (![[NSFileManager defaultManager] fileExistsAtPath:PlatformPath(path)
                                            isDirectory:&directory]) {
    return StatusNotFound;
  }
  retval = CefV8Value::CreateBool(directory);
  return StatusOk;
}

NativeStatus ExecuteReadFile(const CefV8ValueList& arguments, scoped_refptr<CefV8Value>& retval,
                             CefString& /*exception*/) {
  retval = CefV8Value::CreateString("");
  std::string path;
  if (!AreTexts(arguments, 2) || !TakePath(arguments[0], path)) return StatusBadArguments;
  const int coding = encoding::ConvertStrToEncoding(arguments[1]->GetStringValue().ToString());
  if (coding == encoding::kUnsupportedEncoding) return StatusBadEncoding;
  CocoaPool pool;
  NSData* data = [NSData dataWithContentsOfFile:PlatformPath(path)];
  if (data == nil) return StatusNotFound;
  const char* bytes = [data length] == 0 ? "" : static_cast<const char*>([data bytes]);
  if (coding == encoding::kBase64) {
    // The encoder ends its text with a line feed, which the script does not get.
    std::string text = encoding::EncodeBase64(bytes, [data length]);
    text.pop_back();
    retval = CefV8Value::CreateString(CefString(text));
    return StatusOk;
  }
  std::u16string units;
  if (!encoding::DecodeUTF8(bytes, [data length], units)) return StatusBadEncoding;
  // CreateString keeps a copy of its own: the string need only refer to the units.
  retval = CefV8Value::CreateString(CefString(units.data(), units.size(), false));
  return StatusOk;
}

NativeStatus ExecuteWriteFile(const CefV8ValueList& arguments,
                              scoped_refptr<CefV8Value>& /*retval*/, CefString& /*exception*/) {
  std::string path;
  if (!AreTexts(arguments, 3) || !TakePath(arguments[0], path)) return StatusBadArguments;
  const int coding = encoding::ConvertStrToEncoding(arguments[2]->GetStringValue().ToString());
  if (coding == encoding::kUnsupportedEncoding) return StatusBadEncoding;
  // A script's text is always well-formed UTF-8 here: lone surrogates have become U+FFFD.
  std::string bytes = arguments[1]->GetStringValue().ToString();
  if (coding == encoding::kBase64) bytes = encoding::DecodeBase64(bytes);
  CocoaPool pool;
  NSData* data = [NSData dataWithBytesNoCopy:bytes.data() length:bytes.size() freeWhenDone:NO];
  NSError* error = nil;
  if ([data writeToFile:PlatformPath(path) options:NSDataWritingAtomic error:&error]) {
    return StatusOk;
  }
  return StatusOf(error, false);
}

NativeStatus ExecuteSetPosixPermissions(const CefV8ValueList& arguments,
                                        scoped_refptr<CefV8Value>& /*retval*/,
                                        CefString& /*exception*/) {
  std::string path;
  if (arguments.size() != 2 || !arguments[0]->IsString() || !arguments[1]->IsInt() ||
      !TakePath(arguments[0], path)) {
    return StatusBadArguments;
  }
  CocoaPool pool;
  NSDictionary* attributes =
      [NSDictionary dictionaryWithObject:[NSNumber numberWithInt:arguments[1]->GetIntValue()]
                                  forKey:NSFilePosixPermissions];
  NSError* error = nil;
  if ([[NSFileManager defaultManager] setAttributes:attributes
                                       ofItemAtPath:PlatformPath(path)
                                              error:&error]) {
    return StatusOk;
  }
  return StatusOf(error, false);
}

NativeStatus ExecuteGetFileModificationTime(const CefV8ValueList& arguments,
                                            scoped_refptr<CefV8Value>& retval,
                                            CefString& /*exception*/) {
  retval = CefV8Value::CreateUndefined();
  std::string path;
  if (!AreTexts(arguments, 1) || !TakePath(arguments[0], path)) return StatusBadArguments;
  CocoaPool pool;
  NSError* error = nil;
  NSDictionary* attributes =
      [[NSFileManager defaultManager] attributesOfItemAtPath:PlatformPath(path) error:&error];
  if (attributes == nil) return StatusOf(error, true);
  NSDate* modified = [attributes objectForKey:NSFileModificationDate];
  if (modified == nil) return StatusFailed;
  CefTime time;
  cef_time_from_doublet([modified timeIntervalSince1970], &time);
  retval = CefV8Value::CreateDate(time);
  return StatusOk;
}

NativeStatus ExecuteDeleteFileOrDirectory(const CefV8ValueList& arguments,
                                          scoped_refptr<CefV8Value>& /*retval*/,
                                          CefString& /*exception*/) {
  return OnPath(arguments, [](NSFileManager* files, NSString* path, NSError** error) {
    return [files removeItemAtPath:path error:error];
  });
}

}  // namespace qorl::tavhtmlengine::util::fs
