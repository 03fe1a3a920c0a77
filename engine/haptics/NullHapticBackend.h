#pragma once
#include "engine/haptics/HapticBackend.h"

#include <cstdint>
#include <vector>

namespace engine {

// Feels nothing and remembers every pulse, for tests and headless runs.
class NullHapticBackend : public HapticBackend {
public:
    struct Record {
        HapticType type = HapticType::LightImpact;
        uint64_t sequence = 0;  // CueSequence number: order among sounds and pulses
    };

    void Pulse(HapticType type) override;

    const std::vector<Record>& Pulses() const { return pulses_; }
    void Clear() { pulses_.clear(); }

private:
    std::vector<Record> pulses_;
};

} // namespace engine
