#pragma once
#include "engine/data/ComponentRegistry.h"
#include "toolkit/core/MonoValues.h"

namespace toolkit {

// Designer tool on every descendant of the object (not the object itself), depth first:
// spread them out, push them along z, or copy their local positions from another set.
class MoveSeats : public MonoValues {
public:
    // Designer operations
    void Move();       // local positions times scalePos
    void Offset();     // local z plus offsetZ
    void Reference();  // local positions of refObj's descendants, paired by index

    float scalePos = 0.f;
    float offsetZ = 0.f;
    engine::Ref<engine::SceneObject> refObj;

    template <class V>
    void Fields(V& v) {
        v("scalePos", scalePos);
        v("offsetZ", offsetZ);
        v("refObj", refObj);
    }
    static void Operations(engine::OperationTable<MoveSeats>& ops);
};

} // namespace toolkit
