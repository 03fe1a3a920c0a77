#include "toolkit/trajectory/TracePredictor.h"

namespace toolkit {

engine::Vector3 TracePredictor::PredictMoment(const engine::Vector3& start, const engine::Vector3& startVelocity,
                                              const engine::Vector3& gravity, float time) {
    return start + startVelocity * time + (gravity * time * time) * 0.5f;
}

} // namespace toolkit
