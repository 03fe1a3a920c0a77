/*
 * Turns a pulse kind into the text of its enumerator.
 */
#include "engine/haptics/HapticType.h"

namespace engine {

const char* HapticTypeName(HapticType type) {
    switch (type) {
    case HapticType::LightImpact: return "LightImpact";
    case HapticType::MediumImpact: return "MediumImpact";
    case HapticType::HeavyImpact: return "HeavyImpact";
    case HapticType::Success: return "Success";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "Unknown";
}

} // namespace engine
