// Foundation lists and maps to compact JSON text, through a RapidJSON document.
#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <string>

#include "foundation/base/IKTType.h"

namespace ktfoundation {
namespace data {
class IKTList;
class IKTMap;
class IKTNumber;
class IKTString;
}  // namespace data
namespace util {

// One use: ToString fills the output document and writes it. Every value of the tree is built in
// the document's pool and moved, never copied, into its parent.
class JSONWriter {
 public:
  JSONWriter();
  JSONWriter(const JSONWriter&) = delete;
  JSONWriter& operator=(const JSONWriter&) = delete;

  // The JSON text of a list or map, autoreleased.
  data::IKTString* ToString(IKTType* root);

 private:
  class Level;

  // Each writes the object into the parent: appended to an array, as the parent itself when it is
  // null, or under the key in an object.
  void Serialize(IKTType* object, rapidjson::Value& parent, data::IKTString* key);
  void SerializeString(data::IKTString* string, rapidjson::Value& parent, data::IKTString* key);
  void SerializeNumber(data::IKTNumber* number, rapidjson::Value& parent, data::IKTString* key);
  void SerializeArray(data::IKTList* list, rapidjson::Value& parent, data::IKTString* key);
  void SerializeMap(data::IKTMap* map, rapidjson::Value& parent, data::IKTString* key);
  // Moves the value (which lives in the document's pool) into the parent; nothing for an object
  // parent without a key.
  void AttachValueToParent(rapidjson::Value& value, rapidjson::Value& parent, data::IKTString* key);
  // A string value in the document's pool holding the UTF-8 text of `text_`.
  rapidjson::Value TextValue();

  rapidjson::Document document_;
  // The UTF-8 form of the string being written.
  std::string text_;
  // The arrays and objects open around the value being written.
  int32_t depth_;
};

}  // namespace util
}  // namespace ktfoundation
