// The camera reaching up to the player that drives it.
// expect: reaches game/player/PlayerManager.h, of game/player (rank 750): game/camera (rank 740) includes only lower ranks
#include "game/player/PlayerManager.h"
