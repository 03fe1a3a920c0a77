#pragma once
#include "toolkit/core/MonoValues.h"

namespace game {

// Placeholder for analytics collection; does nothing.
class DataCollection : public toolkit::MonoValues {};

} // namespace game
