// The player naming the enemies, which rank beside it.
// expect: reaches game/enemies/EnemyManager.h, of game/enemies (rank 750): game/player (rank 750) includes only lower ranks
#include "game/enemies/EnemyManager.h"
