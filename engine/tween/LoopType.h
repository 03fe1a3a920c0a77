#pragma once

namespace engine {

// How a looping tween starts its next cycle: from the start again (Restart), or running
// back from the end (Yoyo, which plays the curve mirrored in time).
enum class LoopType { Restart, Yoyo };

} // namespace engine
