#include "mac/src/utils/fs_util.h"

#import <Foundation/Foundation.h>

#include <cstdio>

namespace qorl::tavhtmlengine::util::fs {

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

}  // namespace qorl::tavhtmlengine::util::fs
