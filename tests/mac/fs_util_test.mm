// The routines the file natives share with the panels: JSON string escapes, JSON array texts of
// names and file URLs, and the status of a platform error object.
#import <Foundation/Foundation.h>

#include <rapidjson/document.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "cocoa/FileManagerAdditions.h"
#include "common/src/TAVEngine_extensions.h"
#include "mac/src/utils/fs_util.h"

namespace {

using qorl::tavhtmlengine::util::fs::ConvertNSErrorCode;
using qorl::tavhtmlengine::util::fs::EscapeJSONString;
using qorl::tavhtmlengine::util::fs::NSArrayToJSONString;

std::string Escaped(const std::string& input) {
  std::string output = "left over";
  EscapeJSONString(input, output);
  return output;
}

// The strings of a JSON array as a strict parser reads them; empty when it is not one.
std::vector<std::string> ParsedStrings(const std::string& json) {
  rapidjson::Document document;
  document.Parse<rapidjson::kParseValidateEncodingFlag>(json.data(), json.size());
  std::vector<std::string> strings;
  if (document.HasParseError() || !document.IsArray()) return strings;
  for (const rapidjson::Value& item : document.GetArray()) {
    if (item.IsString()) strings.emplace_back(item.GetString(), item.GetStringLength());
  }
  return strings;
}

NSString* FromBytes(const std::string& bytes) {
  return [[[NSString alloc] initWithBytes:bytes.data()
                                   length:bytes.size()
                                 encoding:NSUTF8StringEncoding] autorelease];
}

TEST(EscapeJSONStringTest, EscapesAsJSONDoes) {
  const struct {
    std::string input;
    std::string output;
  } cases[] = {
      {"", ""},
      {"plain name.txt", "plain name.txt"},
      {"say \"hi\"", "say \\\"hi\\\""},
      {"C:\\dir\\", "C:\\\\dir\\\\"},
      {"\b\f\n\r\t", "\\b\\f\\n\\r\\t"},
      {"\a\v", "\\u0007\\u000b"},
      {std::string("\0", 1), "\\u0000"},
      {"\x01\x1e\x1f", "\\u0001\\u001e\\u001f"},
      {" /\x7f", " /\x7f"},
      {"Gr\xC3\xBC\xC3\x9F"
       "e \xF0\x9F\x98\x80",
       "Gr\xC3\xBC\xC3\x9F"
       "e \xF0\x9F\x98\x80"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Escaped(c.input), c.output) << testing::PrintToString(c.input);
  }
}

// Every byte below 0x80 alone, and all of them in one text, read back as they were.
TEST(EscapeJSONStringTest, EveryEscapedTextParsesBackToItself) {
  std::string all;
  for (int byte = 0; byte < 0x80; ++byte) {
    const std::string one(1, static_cast<char>(byte));
    all += one;
    EXPECT_EQ(ParsedStrings("[\"" + Escaped(one) + "\"]"), std::vector<std::string>{one})
        << "byte " << byte;
  }
  all += "\xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80";
  EXPECT_EQ(ParsedStrings("[\"" + Escaped(all) + "\"]"), std::vector<std::string>{all});
}

TEST(NSArrayToJSONStringTest, NamesAndFileURLs) {
  NSAutoreleasePool* pool = [NSAutoreleasePool new];
  std::string output = "left over";
  NSArrayToJSONString([NSArray array], output, false);
  EXPECT_EQ(output, "[]");
  NSArrayToJSONString([NSArray array], output, true);
  EXPECT_EQ(output, "[]");

  NSArrayToJSONString([NSArray arrayWithObject:@"one"], output, false);
  EXPECT_EQ(output, "[\"one\"]");
  NSArrayToJSONString([NSArray arrayWithObjects:@"a", @"b", nil], output, false);
  EXPECT_EQ(output, "[\"a\", \"b\"]");

  // A name may hold anything but "/": the text stays JSON, U+0000 included.
  const std::vector<std::string> names = {"quote\"d",
                                          "back\\slash",
                                          "line\nfeed",
                                          "bell\a",
                                          std::string("nul\0end", 7),
                                          "Gr\xC3\xBC\xC3\x9F"
                                          "e"};
  NSMutableArray* items = [NSMutableArray array];
  for (const std::string& name : names) [items addObject:FromBytes(name)];
  NSArrayToJSONString(items, output, false);
  EXPECT_EQ(ParsedStrings(output), names) << output;

  NSArray* urls =
      [NSArray arrayWithObjects:[NSURL fileURLWithPath:@"/tmp/one file"],
                                [NSURL fileURLWithPath:@"/tmp/Gr\u00fc\u00dfe \"x\""], nil];
  NSArrayToJSONString(urls, output, true);
  EXPECT_EQ(output, "[\"/tmp/one file\", \"/tmp/Gr\xC3\xBC\xC3\x9F"
                    "e \\\"x\\\"\"]");
  [pool release];
}

NSError* Error(NSString* domain, NSInteger code) {
  return [NSError errorWithDomain:domain code:code userInfo:nil];
}

TEST(ConvertNSErrorCodeTest, MapsEachDomainByItsOwnCodes) {
  NSAutoreleasePool* pool = [NSAutoreleasePool new];
  const struct {
    NSString* domain;
    NSInteger code;
    int reading;
    int writing;
  } cases[] = {
      // A failure without a usable code is still a failure.
      {NSPOSIXErrorDomain, 0, StatusFailed, StatusFailed},
      {NSCocoaErrorDomain, 0, StatusFailed, StatusFailed},
      {NSPOSIXErrorDomain, EPERM, StatusReadDenied, StatusWriteDenied},
      {NSPOSIXErrorDomain, EACCES, StatusReadDenied, StatusWriteDenied},
      {NSPOSIXErrorDomain, ENOENT, StatusNotFound, StatusNotFound},
      {NSPOSIXErrorDomain, ENOSPC, StatusDiskFull, StatusDiskFull},
      {NSPOSIXErrorDomain, EROFS, StatusWriteDenied, StatusWriteDenied},
      // System error numbers that equal Cocoa file codes mean nothing of the kind.
      {NSPOSIXErrorDomain, EINTR, StatusFailed, StatusFailed},
      {NSPOSIXErrorDomain, EEXIST, StatusFailed, StatusFailed},
      {NSPOSIXErrorDomain, 257, StatusFailed, StatusFailed},
      {NSCocoaErrorDomain, NSFileNoSuchFileError, StatusNotFound, StatusNotFound},
      {NSCocoaErrorDomain, NSFileReadNoSuchFileError, StatusNotFound, StatusNotFound},
      {NSCocoaErrorDomain, NSFileReadNoPermissionError, StatusReadDenied, StatusReadDenied},
      {NSCocoaErrorDomain, NSFileReadInapplicableStringEncodingError, StatusBadEncoding,
       StatusBadEncoding},
      {NSCocoaErrorDomain, NSFileWriteNoPermissionError, StatusWriteDenied, StatusWriteDenied},
      {NSCocoaErrorDomain, NSFileWriteVolumeReadOnlyError, StatusWriteDenied, StatusWriteDenied},
      {NSCocoaErrorDomain, NSFileWriteOutOfSpaceError, StatusDiskFull, StatusDiskFull},
      {NSCocoaErrorDomain, NSFileReadUnknownError, StatusFailed, StatusFailed},
      {NSCocoaErrorDomain, NSFileWriteUnknownError, StatusFailed, StatusFailed},
      {NSCocoaErrorDomain, NSFileWriteFileExistsError, StatusFailed, StatusFailed},
      {NSCocoaErrorDomain, EACCES, StatusFailed, StatusFailed},
      // Other domains have no file codes.
      {@"com.example.other", NSFileReadNoSuchFileError, StatusFailed, StatusFailed},
      {@"com.example.other", ENOENT, StatusFailed, StatusFailed},
  };
  for (const auto& c : cases) {
    NSError* error = Error(c.domain, c.code);
    EXPECT_EQ(ConvertNSErrorCode(error, true), c.reading)
        << [c.domain UTF8String] << " " << c.code << " reading";
    EXPECT_EQ(ConvertNSErrorCode(error, false), c.writing)
        << [c.domain UTF8String] << " " << c.code << " writing";
  }
  EXPECT_EQ(ConvertNSErrorCode(nil, true), StatusFailed);
  EXPECT_EQ(ConvertNSErrorCode(nil, false), StatusFailed);
  [pool release];
}

}  // namespace
