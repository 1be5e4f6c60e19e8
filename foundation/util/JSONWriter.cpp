#include "foundation/util/JSONWriter.h"

#include <rapidjson/stringbuffer.h>

#include "foundation/base/KTIllegalArgument.h"
#include "foundation/data/IKTBool.h"
#include "foundation/data/IKTList.h"
#include "foundation/data/IKTMap.h"
#include "foundation/data/IKTNull.h"
#include "foundation/data/IKTNumber.h"
#include "foundation/data/IKTString.h"
#include "foundation/impl/KTTypeCache.h"
#include "foundation/util/JSONParser.h"
#include "foundation/util/Writer.h"

namespace ktfoundation {
namespace util {

using data::IKTString;

namespace {

// What Serialize does with an object, in the order it tests the kinds.
enum Kind : unsigned { kString, kNumber, kBool, kList, kMap, kNull, kOther };

impl::KTTypeCache<16> kinds;

Kind KindOf(IKTType* object) {
  if (object == nullptr) return kOther;
  return static_cast<Kind>(kinds.Get(object, [](IKTType* type) -> unsigned {
    if (dynamic_cast<IKTString*>(type) != nullptr) return kString;
    if (dynamic_cast<data::IKTNumber*>(type) != nullptr) return kNumber;
    if (dynamic_cast<data::IKTBool*>(type) != nullptr) return kBool;
    if (dynamic_cast<data::IKTList*>(type) != nullptr) return kList;
    if (dynamic_cast<data::IKTMap*>(type) != nullptr) return kMap;
    if (dynamic_cast<data::IKTNull*>(type) != nullptr) return kNull;
    return kOther;
  }));
}

// Whether text can be a JSON value other than a number: only those start with one of these
// characters after white space. Everything else is written as text without trying to read it.
bool MayBeStructuredJSON(const std::string& text) {
  for (char c : text) {
    switch (c) {
      case ' ':
      case '\t':
      case '\n':
      case '\r':
        continue;
      case '{':
      case '[':
      case '"':
      case 't':
      case 'f':
      case 'n':
        return true;
      default:
        return false;
    }
  }
  return false;
}

}  // namespace

// One more array or object open; the tree is written by recursion, which this bounds as the
// parser bounds what it reads.
class JSONWriter::Level {
 public:
  explicit Level(int32_t& depth) : depth_(depth) {
    if (depth_ >= JSONParser::kMaxDepth) {
      base::KTIllegalArgument::Throw("JSON nesting deeper than %d", JSONParser::kMaxDepth);
    }
    ++depth_;
  }
  ~Level() { --depth_; }
  Level(const Level&) = delete;
  Level& operator=(const Level&) = delete;

 private:
  int32_t& depth_;
};

JSONWriter::JSONWriter() : depth_(0) {}

IKTString* JSONWriter::ToString(IKTType* root) {
  const Kind kind = KindOf(root);
  if (kind != kMap && kind != kList) {
    base::KTIllegalArgument::Throw("Bad type (must be IKTList or IKTMap): %&", root);
  }
  Serialize(root, document_, nullptr);
  rapidjson::StringBuffer buffer(nullptr, 256);
  Writer<rapidjson::StringBuffer> writer(buffer);
  document_.Accept(writer);
  return IKTString::UTF8String(buffer.GetString(), buffer.GetSize());
}

void JSONWriter::Serialize(IKTType* object, rapidjson::Value& parent, IKTString* key) {
  switch (KindOf(object)) {
    case kString:
      SerializeString(static_cast<IKTString*>(object), parent, key);
      return;
    case kNumber:
      SerializeNumber(static_cast<data::IKTNumber*>(object), parent, key);
      return;
    case kBool: {
      rapidjson::Value value(static_cast<data::IKTBool*>(object)->BoolValue());
      AttachValueToParent(value, parent, key);
      return;
    }
    case kList:
      SerializeArray(static_cast<data::IKTList*>(object), parent, key);
      return;
    case kMap:
      SerializeMap(static_cast<data::IKTMap*>(object), parent, key);
      return;
    case kNull: {
      rapidjson::Value value;
      AttachValueToParent(value, parent, key);
      return;
    }
    case kOther:
      break;
  }
  base::KTIllegalArgument::Throw("Bad JSON object Type: %&", object);
}

void JSONWriter::SerializeString(IKTString* string, rapidjson::Value& parent, IKTString* key) {
  JSONParser::UTF8Of(string, text_);
  rapidjson::Value value;
  bool parsed = false;
  if (MayBeStructuredJSON(text_)) {
    // Read straight into the output's pool, so that the value moves over without a copy.
    rapidjson::Document document(&document_.GetAllocator());
    parsed =
        JSONParser::Read(document, text_.data(), text_.size(), JSONParser::kMaxDepth - depth_) &&
        !document.IsNumber();
    if (parsed) value.Swap(document);
  }
  if (!parsed) value = TextValue();
  AttachValueToParent(value, parent, key);
}

void JSONWriter::SerializeNumber(data::IKTNumber* number, rapidjson::Value& parent,
                                 IKTString* key) {
  rapidjson::Value value;
  if (number->IsFloat()) {
    value.SetDouble(number->DoubleValue());
  } else if (number->IsUint()) {
    if (number->Is64Bit()) {
      value.SetUint64(number->UlongValue());
    } else {
      value.SetUint(number->UintValue());
    }
  } else if (number->Is64Bit()) {
    value.SetInt64(number->LongValue());
  } else {
    value.SetInt(number->IntValue());
  }
  AttachValueToParent(value, parent, key);
}

void JSONWriter::SerializeArray(data::IKTList* list, rapidjson::Value& parent, IKTString* key) {
  Level level(depth_);
  rapidjson::Value array(rapidjson::kArrayType);
  const int32_t count = list->Count();
  array.Reserve(static_cast<rapidjson::SizeType>(count), document_.GetAllocator());
  for (int32_t i = 0; i < count; ++i) Serialize(list->Get(i), array, nullptr);
  AttachValueToParent(array, parent, key);
}

void JSONWriter::SerializeMap(data::IKTMap* map, rapidjson::Value& parent, IKTString* key) {
  Level level(depth_);
  rapidjson::Value object(rapidjson::kObjectType);
  for (data::IKTMap::Iterator* it = map->EntryIterator(); it->HasNext();) {
    const data::IKTMap::Pair pair = it->Next();
    if (KindOf(pair.key) != kString) {
      base::KTIllegalArgument::Throw("Bad JSON map key type: %&", pair.key);
    }
    IKTString* name = static_cast<IKTString*>(pair.key);
    rapidjson::Value holder;
    Serialize(pair.value, holder, name);
    JSONParser::UTF8Of(name, text_);
    rapidjson::Value member = TextValue();
    object.AddMember(member, holder, document_.GetAllocator());
  }
  AttachValueToParent(object, parent, key);
}

void JSONWriter::AttachValueToParent(rapidjson::Value& value, rapidjson::Value& parent,
                                     IKTString* key) {
  if (parent.IsArray()) {
    parent.PushBack(value, document_.GetAllocator());
  } else if (parent.IsNull()) {
    parent = value;
  } else if (parent.IsObject() && key != nullptr) {
    JSONParser::UTF8Of(key, text_);
    rapidjson::Value member = TextValue();
    parent.AddMember(member, value, document_.GetAllocator());
  }
}

rapidjson::Value JSONWriter::TextValue() {
  return rapidjson::Value(text_.data(), static_cast<rapidjson::SizeType>(text_.size()),
                          document_.GetAllocator());
}

}  // namespace util
}  // namespace ktfoundation
