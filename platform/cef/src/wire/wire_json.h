// JSON of the channel's frames: every frame is one object with an "op" member.
#ifndef TAV_PLATFORM_CEF_SRC_WIRE_WIRE_JSON_H_
#define TAV_PLATFORM_CEF_SRC_WIRE_WIRE_JSON_H_

#include <rapidjson/document.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tav_cef/MessageValue.h"

namespace tav::cef::wire {

// The channel carries NaN and the infinities too, as message arguments may hold them.
constexpr unsigned kParseFlags = rapidjson::kParseNanAndInfFlag;

std::string Serialize(const rapidjson::Value& value);
// False unless |text| is a JSON object.
bool Parse(const std::string& text, rapidjson::Document* document);

// Members of an object, with a fallback when absent or of another type.
std::string GetString(const rapidjson::Value& object, const char* name);
int64_t GetInt64(const rapidjson::Value& object, const char* name, int64_t fallback = 0);
bool GetBool(const rapidjson::Value& object, const char* name, bool fallback = false);
// The member, or null when absent.
const rapidjson::Value* Find(const rapidjson::Value& object, const char* name);

rapidjson::Value String(const std::string& text, rapidjson::Document::AllocatorType& allocator);

// The one form of process-message arguments on the channel, both ways: a JSON array of null,
// booleans, integers that fit an int (int), other numbers (double) and strings.
rapidjson::Value ArgumentsToJson(const std::vector<MessageValue>& arguments,
                                 rapidjson::Document::AllocatorType& allocator);
// False, with the reason, for anything but such an array.
bool ArgumentsFromJson(const rapidjson::Value& array, std::vector<MessageValue>* arguments,
                       std::string* error);

}  // namespace tav::cef::wire

#endif  // TAV_PLATFORM_CEF_SRC_WIRE_WIRE_JSON_H_
