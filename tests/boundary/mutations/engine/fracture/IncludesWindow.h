// A system reaching the platform's window.
// expect: reaches engine/platform/SdlWindow.h, of engine/platform, which only app includes
#include "engine/platform/SdlWindow.h"
