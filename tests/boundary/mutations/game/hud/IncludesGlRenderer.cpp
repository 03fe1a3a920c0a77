// A HUD file reaching the GL renderer.
// expect: reaches engine/render/gl/GlRenderer.h, of engine/render/gl, which only engine/platform includes
#include "engine/render/gl/GlRenderer.h"
