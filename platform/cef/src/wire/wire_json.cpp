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

}  // namespace tav::cef::wire
