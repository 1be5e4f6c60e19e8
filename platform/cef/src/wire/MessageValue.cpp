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
      return out << '"' << value.AsString() << '"';
  }
  return out;
}

std::ostream& operator<<(std::ostream& out, const ProcessMessage& message) {
  out << message.name << '(';
  for (size_t i = 0; i < message.args.size(); ++i) out << (i ? ", " : "") << message.args[i];
  return out << ')';
}

}  // namespace tav::cef
