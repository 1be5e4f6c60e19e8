#include "src/wire/wire_json.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace tav::cef::wire {

std::string Serialize(const rapidjson::Value& value) {
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<>, rapidjson::UTF8<>,
                    rapidjson::CrtAllocator, rapidjson::kWriteNanAndInfFlag>
      writer(buffer);
  value.Accept(writer);
  return std::string(buffer.GetString(), buffer.GetSize());
}

bool Parse(const std::string& text, rapidjson::Document* document) {
  document->Parse<kParseFlags>(text.data(), text.size());
  return !document->HasParseError() && document->IsObject();
}

const rapidjson::Value* Find(const rapidjson::Value& object, const char* name) {
  if (!object.IsObject()) return nullptr;
  const auto member = object.FindMember(name);
  return member == object.MemberEnd() ? nullptr : &member->value;
}

std::string GetString(const rapidjson::Value& object, const char* name) {
  const rapidjson::Value* value = Find(object, name);
  return value && value->IsString() ? std::string(value->GetString(), value->GetStringLength())
                                    : std::string();
}

int64_t GetInt64(const rapidjson::Value& object, const char* name, int64_t fallback) {
  const rapidjson::Value* value = Find(object, name);
  return value && value->IsInt64() ? value->GetInt64() : fallback;
}

bool GetBool(const rapidjson::Value& object, const char* name, bool fallback) {
  const rapidjson::Value* value = Find(object, name);
  return value && value->IsBool() ? value->GetBool() : fallback;
}

rapidjson::Value String(const std::string& text, rapidjson::Document::AllocatorType& allocator) {
  return rapidjson::Value(text.data(), static_cast<rapidjson::SizeType>(text.size()), allocator);
}

rapidjson::Value ArgumentsToJson(const std::vector<MessageValue>& arguments,
                                 rapidjson::Document::AllocatorType& allocator) {
  rapidjson::Value array(rapidjson::kArrayType);
  for (const MessageValue& argument : arguments) {
    rapidjson::Value value;
    switch (argument.type()) {
      case MessageValue::Type::kNull:
        break;
      case MessageValue::Type::kBool:
        value.SetBool(argument.AsBool());
        break;
      case MessageValue::Type::kInt:
        value.SetInt(argument.AsInt());
        break;
      case MessageValue::Type::kDouble:
        value.SetDouble(argument.AsDouble());
        break;
      case MessageValue::Type::kString:
        value = String(argument.AsString(), allocator);
        break;
    }
    array.PushBack(value, allocator);
  }
  return array;
}

bool ArgumentsFromJson(const rapidjson::Value& array, std::vector<MessageValue>* arguments,
                       std::string* error) {
  if (!array.IsArray()) {
    *error = "the arguments are no array";
    return false;
  }
  arguments->clear();
  for (const rapidjson::Value& value : array.GetArray()) {
    if (value.IsNull()) {
      arguments->emplace_back(nullptr);
    } else if (value.IsBool()) {
      arguments->emplace_back(value.GetBool());
    } else if (value.IsInt()) {
      arguments->emplace_back(value.GetInt());
    } else if (value.IsNumber()) {
      arguments->emplace_back(value.GetDouble());
    } else if (value.IsString()) {
      arguments->emplace_back(std::string(value.GetString(), value.GetStringLength()));
    } else {
      *error = "argument " + std::to_string(arguments->size()) + " is an object or an array";
      return false;
    }
  }
  return true;
}

}  // namespace tav::cef::wire
