// The renderer's components reaching their own backend.
// expect: reaches engine/render/gl/GlRenderer.h, of engine/render/gl, which only engine/platform includes
#include "engine/render/gl/GlRenderer.h"
