// What the property tree's XML reader makes of a text, as far as nesting goes.
#pragma once

#include <algorithm>
#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>
#include <cstddef>
#include <sstream>
#include <string>

namespace tav::testing {

// How deep the elements of the tree nest; attributes and comments are no elements.
inline size_t ElementDepth(const boost::property_tree::ptree& node) {
  size_t deepest = 0;
  for (const auto& child : node) {
    if (child.first == "<xmlattr>" || child.first == "<xmlcomment>") continue;
    deepest = std::max(deepest, 1 + ElementDepth(child.second));
  }
  return deepest;
}

// The depth of the tree the reader builds from the text, or -1 when it refuses the text. The
// reader recurses once per level: keep the text to a few thousand levels.
inline long ReaderDepth(const std::string& text) {
  std::istringstream xml(text);
  boost::property_tree::ptree tree;
  try {
    boost::property_tree::read_xml(xml, tree);
  } catch (const boost::property_tree::xml_parser_error&) {
    return -1;
  }
  return static_cast<long>(ElementDepth(tree));
}

}  // namespace tav::testing
