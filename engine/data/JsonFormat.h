#pragma once
#include <string>

#include "engine/data/Json.h"

namespace engine {

// How our data files spell JSON: the text layout designers read and the numbers in it.

// What fits in 100 columns on one line, the rest one member per line with 2-space
// indents; a final newline.
std::string FormatJson(const OrderedJson& j);
// The same for a value that starts `used` columns into a line indented by `indent`
// (no final newline): how a value placed inside a document is laid out.
std::string FormatJsonAt(const OrderedJson& j, size_t indent, size_t used);

// Whole numbers as such ("1", not "1.0"); never "-0.0".
OrderedJson JsonNumber(double d);

// A copy in which every number that is a float reads as the shortest text giving back
// that float (0.3f as 0.3, not 0.30000001192092896); doubles that are no float, and
// every other value, stay as they are. Non-finite numbers become null.
OrderedJson TidyFloats(const Json& j);

} // namespace engine
