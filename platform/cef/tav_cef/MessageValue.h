// Process messages as the browser side sees them: a name and typed arguments.
#ifndef TAV_PLATFORM_CEF_TAV_CEF_MESSAGEVALUE_H_
#define TAV_PLATFORM_CEF_TAV_CEF_MESSAGEVALUE_H_

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace tav::cef {

// One argument: null, bool, int, double or string, as a list value holds them.
class MessageValue {
 public:
  enum class Type { kNull, kBool, kInt, kDouble, kString };

  MessageValue() = default;
  MessageValue(std::nullptr_t) {}
  MessageValue(bool value) : type_(Type::kBool), number_(value ? 1 : 0) {}
  MessageValue(int value) : type_(Type::kInt), number_(value) {}
  MessageValue(double value) : type_(Type::kDouble), number_(value) {}
  MessageValue(const char* value) : type_(Type::kString), string_(value) {}
  MessageValue(std::string value) : type_(Type::kString), string_(std::move(value)) {}

  Type type() const { return type_; }
  bool IsNull() const { return type_ == Type::kNull; }
  // The empty value of the type when the value has another one.
  bool AsBool() const;
  int AsInt() const;
  double AsDouble() const;
  std::string AsString() const;

  bool operator==(const MessageValue& other) const {
    return type_ == other.type_ && number_ == other.number_ && string_ == other.string_;
  }
  bool operator!=(const MessageValue& other) const { return !(*this == other); }

 private:
  Type type_ = Type::kNull;
  double number_ = 0;  // bool (0 or 1), int and double values
  std::string string_;
};

// A text as a JSON string: in double quotes, with quotes, backslashes and control characters
// escaped, so that what it holds reads unambiguously.
std::string Quoted(const std::string& text);

// Strings quoted, the rest as written: "id", 131072, 2.5, true, null.
std::ostream& operator<<(std::ostream& out, const MessageValue& value);

struct ProcessMessage {
  std::string name;
  std::vector<MessageValue> args;

  bool operator==(const ProcessMessage& other) const {
    return name == other.name && args == other.args;
  }
};

// Name(arg, arg, ...)
std::ostream& operator<<(std::ostream& out, const ProcessMessage& message);

}  // namespace tav::cef

#endif  // TAV_PLATFORM_CEF_TAV_CEF_MESSAGEVALUE_H_
