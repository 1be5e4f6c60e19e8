#include "tav_cef/MessageValue.h"

namespace tav::cef {

bool MessageValue::AsBool() const { return type_ == Type::kBool && number_ != 0; }

int MessageValue::AsInt() const { return type_ == Type::kInt ? static_cast<int>(number_) : 0; }

double MessageValue::AsDouble() const {
  return type_ == Type::kDouble || type_ == Type::kInt ? number_ : 0;
}

std::string MessageValue::AsString() const {
  return type_ == Type::kString ? string_ : std::string();
}

std::string Quoted(const std::string& text) {
  static const char kHex[] = "0123456789abcdef";
  std::string quoted = "\"";
  for (const char c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        quoted += "\\\"";
        break;
      case '\\':
        quoted += "\\\\";
        break;
      case '\n':
        quoted += "\\n";
        break;
      case '\r':
        quoted += "\\r";
        break;
      case '\t':
        quoted += "\\t";
        break;
      default:
        if (byte < 0x20) {
          quoted += "\\u00";
          quoted += kHex[byte >> 4];
          quoted += kHex[byte & 0x0F];
        } else {
          quoted += c;
        }
    }
  }
  return quoted + "\"";
}

std::ostream& operator<<(std::ostream& out, const MessageValue& value) {
  switch (value.type()) {
    case MessageValue::Type::kNull:
      return out << "null";
    case MessageValue::Type::kBool:
      return out << (value.AsBool() ? "true" : "false");
    case MessageValue::Type::kInt:
      return out << value.AsInt();
    case MessageValue::Type::kDouble:
      return out << value.AsDouble() << " (double)";
    case MessageValue::Type::kString:
      return out << Quoted(value.AsString());
  }
  return out;
}

std::ostream& operator<<(std::ostream& out, const ProcessMessage& message) {
  out << message.name << '(';
  for (size_t i = 0; i < message.args.size(); ++i) out << (i ? ", " : "") << message.args[i];
  return out << ')';
}

}  // namespace tav::cef
