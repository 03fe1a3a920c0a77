#pragma once
#include "engine/haptics/HapticBackend.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Feels nothing and remembers the latest pulses, for tests and headless runs; bounded
// like NullAudioBackend.
class NullHapticBackend : public HapticBackend {
public:
    // When this many are kept, the older half is dropped.
    static constexpr size_t kMaxKept = 4096;

    struct Record {
        HapticType type = HapticType::LightImpact;
        uint64_t sequence = 0;  // CueSequence number: order among sounds and pulses
    };

    void Pulse(HapticType type) override;

    // Oldest first; at most kMaxKept.
    const std::vector<Record>& Pulses() const { return pulses_; }
    void Clear() { pulses_.clear(); }

private:
    std::vector<Record> pulses_;
};

} // namespace engine
