/*
 * Registers the concrete component whose Open() makes RoundedEdge2D close the outline.
 */
#include "toolkit/shapes/RoundedRectEdge2D.h"

namespace toolkit {

SKY_COMPONENT(RoundedRectEdge2D, RoundedEdge2D);

} // namespace toolkit
