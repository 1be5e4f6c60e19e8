#include "common/src/utils/xml_nesting.h"

#include <boost/property_tree/detail/rapidxml.hpp>
#include <cstring>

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
// (true), and up to there it counts exactly the levels the reader opens.
bool XMLNestsWithin(const char* p, size_t limit) {
  auto skip = [&p](bool (*inRun)(char)) {
    while (inRun(*p)) ++p;
  };
  // Moves past the next `end`; false when there is none.
  auto skipPast = [&p](const char* end) {
    p = std::strstr(p, end);
    if (p == nullptr) return false;
    p += std::strlen(end);
    return true;
  };
  if (std::strncmp(p, "\xEF\xBB\xBF", 3) == 0) p += 3;
  for (size_t depth = 0;;) {
    if (depth == 0) {  // between top-level nodes only whitespace may stand
      skip(IsXMLWhitespace);
      if (*p != '<') return true;
    } else {  // text runs to the next '<'
      p = std::strchr(p, '<');
      if (p == nullptr) return true;
    }
    ++p;
    if (*p == '/') {  // a closing tag; at the top the reader takes it for a nameless element
      if (depth == 0) return true;
      ++p;
      skip(IsElementNameChar);
      skip(IsXMLWhitespace);
      if (*p != '>') return true;
      ++p;
      --depth;
    } else if (*p == '?') {  // a processing instruction or the XML declaration
      ++p;
      if (!skipPast("?>")) return true;
    } else if (std::strncmp(p, "!--", 3) == 0) {
      p += 3;
      if (!skipPast("-->")) return true;
    } else if (std::strncmp(p, "![CDATA[", 8) == 0) {
      p += 8;
      if (!skipPast("]]>")) return true;
    } else if (std::strncmp(p, "!DOCTYPE", 8) == 0 && IsXMLWhitespace(p[8])) {
      // Up to the first '>' outside brackets, which nest.
      for (p += 9; *p != '>';) {
        if (*p == '\0') return true;
        if (*p++ != '[') continue;
        for (int brackets = 1; brackets > 0; ++p) {
          if (*p == '\0') return true;
          if (*p == '[') ++brackets;
          if (*p == ']') --brackets;
        }
      }
      ++p;
    } else if (*p == '!') {  // any other declaration runs to the next '>'
      if (!skipPast(">")) return true;
    } else {  // an element, empty or with content
      if (depth >= limit) return false;
      const char* name = p;
      skip(IsElementNameChar);
      if (p == name) return true;
      skip(IsXMLWhitespace);
      while (IsAttributeNameChar(*p)) {
        skip(IsAttributeNameChar);
        skip(IsXMLWhitespace);
        if (*p++ != '=') return true;
        skip(IsXMLWhitespace);
        if (*p != '"' && *p != '\'') return true;
        p = std::strchr(p + 1, *p);
        if (p == nullptr) return true;
        ++p;
        skip(IsXMLWhitespace);
      }
      if (*p == '>') {
        ++depth;
      } else if (*p != '/' || *++p != '>') {
        return true;
      }
      ++p;
    }
  }
}
