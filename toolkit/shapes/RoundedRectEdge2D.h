#pragma once
#include "toolkit/shapes/RoundedEdge2D.h"

namespace toolkit {

// Lays the object's edge collider out as a closed rectangle with rounded corners.
class RoundedRectEdge2D : public RoundedEdge2D {
protected:
    bool Open() const override { return false; }
};

} // namespace toolkit
