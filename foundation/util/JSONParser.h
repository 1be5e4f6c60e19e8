// JSON text to foundation values, through RapidJSON's document tree.
#pragma once

#include <rapidjson/document.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/base/KTRef.h"
#include "foundation/data/IKTString.h"

namespace ktfoundation {
namespace util {

class JSONParser {
 public:
  // The deepest nesting of arrays and objects that is read; the tree is converted (and written)
  // by recursion, which this bounds.
  static constexpr int32_t kMaxDepth = 512;

  // Keeps the text's Copy().
  explicit JSONParser(data::IKTString* text);

  // The value, autoreleased; KTIllegalArgument "Bad JSON data" when the text is not exactly one
  // JSON value.
  IKTType* Parse();

  // Reads UTF-8 text into the document the one way the bridge reads JSON: standard JSON only, one
  // value with nothing but JSON white space around it, NUL bytes taken as text (so they fail),
  // arrays and objects nested at most `maxDepth` deep, without recursion. Answers whether it
  // worked.
  static bool Read(rapidjson::Document& document, const char* text, size_t length,
                   int32_t maxDepth);
  // The UTF-8 form of the whole string, NUL units included.
  static void UTF8Of(data::IKTString* string, std::string& out);

 private:
  base::KTRef<IKTType> DoParse(const rapidjson::Value& value);
  base::KTRef<IKTType> ParseObject(const rapidjson::Value& value);
  base::KTRef<IKTType> ParseArray(const rapidjson::Value& value);
  base::KTRef<IKTType> ParseNumber(const rapidjson::Value& value);

  base::KTRef<data::IKTString> text_;
};

}  // namespace util
}  // namespace ktfoundation
