#pragma once
#include <cstdint>

namespace engine {

class ObjectWorld;

// A fingerprint of the world's state: every object in hierarchy order with its name,
// layer, activity and placement (to a tenth of a millimetre), and the frame count. Two
// runs that played alike give the same value.
uint64_t HashWorldState(const ObjectWorld& world);

} // namespace engine
