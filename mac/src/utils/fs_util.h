// The file and directory natives of "tav" and the routines they share with the panels: the
// status of a platform error, and JSON array texts of names or file URLs.
#pragma once

#include <string>

#ifdef __OBJC__
@class NSArray;
@class NSError;
#else
typedef struct objc_object NSArray;
typedef struct objc_object NSError;
#endif

namespace qorl::tavhtmlengine::util::fs {

// The input as the inside of a JSON string literal: quotation mark and backslash escaped, the
// control bytes below 0x20 as \b \f \n \r \t or \u00XX; every other byte (UTF-8 sequences
// included) as it is.
void EscapeJSONString(const std::string& input, std::string& output);

// "[" then each item as a quoted, escaped string, separated by ", ", then "]". The items are
// strings, or with urlItems file URLs whose paths are taken.
void NSArrayToJSONString(NSArray* items, std::string& output, bool urlItems);

}  // namespace qorl::tavhtmlengine::util::fs
