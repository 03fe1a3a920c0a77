#pragma once

namespace engine {

// The pulse kinds a device can play; how each feels is the backend's business.
enum class HapticType { LightImpact, MediumImpact, HeavyImpact, Success };

// "LightImpact", "MediumImpact", "HeavyImpact", "Success".
const char* HapticTypeName(HapticType type);

} // namespace engine
