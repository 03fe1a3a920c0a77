/*
 * Needs SDL's headers on the include path in order to compile.
 */
#include <SDL.h>

SDL_Window* window = nullptr;
