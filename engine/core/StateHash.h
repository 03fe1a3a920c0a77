#pragma once
#include <cstdint>

namespace engine {

class World;

// A fingerprint of the world's state: every object in hierarchy order with its name,
// layer, activity and placement (to a tenth of a millimetre), and the frame count. Two
// runs that played alike give the same value.
uint64_t HashWorldState(const World& world);

} // namespace engine
