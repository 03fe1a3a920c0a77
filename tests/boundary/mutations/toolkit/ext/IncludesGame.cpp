// The toolkit naming the game.
// expect: reaches game/flow/GameManager.h, of game
#include "game/flow/GameManager.h"
