// An island item reaching the islands subsystem instead of the island it joins.
// expect: reaches game/islands/IslandManager.h, of game/islands (rank 760): game/items (rank 710) includes only lower ranks
#include "game/islands/IslandManager.h"
