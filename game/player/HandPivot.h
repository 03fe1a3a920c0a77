#pragma once
#include "toolkit/core/MonoValues.h"

namespace game {

// Marks the hand's "Pivot" child: the object DirectHand turns; everything below it turns too.
class HandPivot : public toolkit::MonoValues {};

} // namespace game
