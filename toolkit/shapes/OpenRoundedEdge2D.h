#pragma once
#include "toolkit/shapes/RoundedEdge2D.h"

namespace toolkit {

// Lays the object's edge collider out as a rounded rectangle without its bottom side:
// from the bottom of the right side, over the top, to the bottom of the left side.
class OpenRoundedEdge2D : public RoundedEdge2D {
protected:
    bool Open() const override { return true; }
};

} // namespace toolkit
