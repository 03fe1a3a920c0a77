// A system that reaches up to the World.
// expect: reaches engine/world/World.h, of engine/world (rank 400): engine/physics (rank 300) includes only lower ranks
#include "engine/world/World.h"
