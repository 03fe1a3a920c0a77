/*
 * Registers the concrete component whose Open() makes RoundedEdge2D leave out the bottom.
 */
#include "toolkit/shapes/OpenRoundedEdge2D.h"

namespace toolkit {

SKY_COMPONENT(OpenRoundedEdge2D, RoundedEdge2D);

} // namespace toolkit
