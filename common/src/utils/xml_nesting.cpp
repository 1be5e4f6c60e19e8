#include "common/src/utils/xml_nesting.h"

#include <boost/property_tree/detail/rapidxml.hpp>

namespace {

// The property tree's XML reader classifies characters with these tables; the scan below uses
// the same ones so that it reads every tag where the reader does.
using XMLTables = boost::property_tree::detail::rapidxml::internal::lookup_tables<0>;

bool IsXMLWhitespace(char c) {
  return XMLTables::lookup_whitespace[static_cast<unsigned char>(c)] != 0;
}
bool IsElementNameChar(char c) {
  return XMLTables::lookup_node_name[static_cast<unsigned char>(c)] != 0;
}
bool IsAttributeNameChar(char c) {
  return XMLTables::lookup_attribute_name[static_cast<unsigned char>(c)] != 0;
}

}  // namespace

// The scan follows the reader's grammar step by step: where the reader fails, the scan stops
// (true), and up to there it counts exactly the levels the reader opens. It searches with
// explicit bounds only, so that every byte is looked at a bounded number of times.
bool XMLNestsWithin(std::string_view text, size_t limit) {
  const std::string_view s = text.substr(0, text.find('\0'));
  size_t i = 0;  // never past the end
  // The character at k, NUL at the end, where the reader finds its terminator.
  auto at = [&s](size_t k) { return k < s.size() ? s[k] : '\0'; };
  auto startsWith = [&s, &i](std::string_view prefix) {
    return s.size() - i >= prefix.size() && s.compare(i, prefix.size(), prefix) == 0;
  };
  auto skip = [&](bool (*inRun)(char)) {
    while (inRun(at(i))) ++i;
  };
  // Moves past the next `end`; false when there is none.
  auto skipPast = [&s, &i](std::string_view end) {
    const size_t found = s.find(end, i);
    if (found == std::string_view::npos) return false;
    i = found + end.size();
    return true;
  };
  if (startsWith("\xEF\xBB\xBF")) i += 3;
  for (size_t depth = 0;;) {
    if (depth == 0) {  // between top-level nodes only whitespace may stand
      skip(IsXMLWhitespace);
      if (at(i) != '<') return true;
    } else {  // text runs to the next '<'
      i = s.find('<', i);
      if (i == std::string_view::npos) return true;
    }
    ++i;
    if (at(i) == '/') {  // a closing tag; at the top the reader takes it for a nameless element
      if (depth == 0) return true;
      ++i;
      skip(IsElementNameChar);
      skip(IsXMLWhitespace);
      if (at(i) != '>') return true;
      ++i;
      --depth;
    } else if (at(i) == '?') {  // a processing instruction or the XML declaration
      ++i;
      if (!skipPast("?>")) return true;
    } else if (startsWith("!--")) {
      i += 3;
      if (!skipPast("-->")) return true;
    } else if (startsWith("![CDATA[")) {
      i += 8;
      if (!skipPast("]]>")) return true;
    } else if (startsWith("!DOCTYPE") && IsXMLWhitespace(at(i + 8))) {
      // Up to the first '>' outside brackets, which nest.
      for (i += 9; at(i) != '>';) {
        if (at(i) == '\0') return true;
        if (s[i++] != '[') continue;
        for (int brackets = 1; brackets > 0; ++i) {
          if (at(i) == '\0') return true;
          if (s[i] == '[') ++brackets;
          if (s[i] == ']') --brackets;
        }
      }
      ++i;
    } else if (at(i) == '!') {  // any other declaration runs to the next '>'
      if (!skipPast(">")) return true;
    } else {  // an element, empty or with content
      if (depth >= limit) return false;
      const size_t name = i;
      skip(IsElementNameChar);
      if (i == name) return true;
      skip(IsXMLWhitespace);
      while (IsAttributeNameChar(at(i))) {
        skip(IsAttributeNameChar);
        skip(IsXMLWhitespace);
        if (at(i) != '=') return true;
        ++i;
        skip(IsXMLWhitespace);
        const char quote = at(i);
        if (quote != '"' && quote != '\'') return true;
        const size_t close = s.find(quote, i + 1);
        if (close == std::string_view::npos) return true;
        i = close + 1;
        skip(IsXMLWhitespace);
      }
      if (at(i) == '>') {
        ++depth;
        ++i;
      } else if (at(i) == '/' && at(i + 1) == '>') {
        i += 2;
      } else {
        return true;
      }
    }
  }
}
