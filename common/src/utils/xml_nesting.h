// How deep the elements of an XML text nest, as the property tree's XML reader reads it.
#pragma once

#include <cstddef>
#include <string_view>

// Whether no element of the text lies more than `limit` deep (an element at the top is 1 deep).
// The reader, and the tree it builds, recurse once per level without a limit of their own, so a
// deep enough text ends the process; this scan takes no stack and stops at the first level past
// the limit. Comments, CDATA sections, processing instructions, DOCTYPE declarations and quoted
// attribute values hide what looks like markup, as they do for the reader; the text ends at its
// first NUL, as it does for the reader. Where the reader would fail, the scan may count more
// levels than the reader reaches, never fewer.
bool XMLNestsWithin(std::string_view text, size_t limit);
