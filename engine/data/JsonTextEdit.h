#pragma once
#include <string>

#include "engine/data/Json.h"

namespace engine {

// Carries a change of a JSON document into the text it was read from, so that a tool
// writing a designer's file back changes only the lines of what it changed.
//
// `text` must parse to `before`. The result parses to `after`. Every value of `after`
// equal to the value at the same place of `before` keeps its text byte for byte (spacing,
// number spelling, line breaks); a changed member or element is rewritten where it
// stands, in the layout of its neighbours (one line where they share one, else one per
// line at their indent, FormatJson's layout for a new value that does not fit there).
// Elements of a list are matched by equality, then by "name", then by place, so an entry
// moved into another list, or out of one, leaves the rest of both as they were.
std::string PatchJsonText(const std::string& text, const OrderedJson& before, const OrderedJson& after);

} // namespace engine
