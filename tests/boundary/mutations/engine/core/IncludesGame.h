// The engine naming a game header.
// expect: reaches game/flow/GameManager.h, of game
#include "game/flow/GameManager.h"
