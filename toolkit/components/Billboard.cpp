/*
 * Faces the object to the main camera, then corrects heading and tilt.
 */
#include "toolkit/components/Billboard.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "toolkit/ext/Handy.h"
#include "toolkit/ext/ValueExt.h"

namespace toolkit {

SKY_COMPONENT(Billboard, MonoValues);

void Billboard::Operations(engine::OperationTable<Billboard>& ops) { ops.Add("Adjust", &Billboard::Adjust); }

void Billboard::Adjust() {
    const engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    const Vector3 camPos = cam->transform().position();
    // Flipping only a positive scale keeps the mirror stable, as this runs every frame.
    if (mirrorX && ScaleX() > 0.f) SetScaleX(-ScaleX());
    if (mirrorY && ScaleY() > 0.f) SetScaleY(-ScaleY());
    // Read before LookAt, which overwrites it.
    const float angleY = AngleY();
    transform().LookAt(camPos, engine::Vectors::Up);
    if (onlyX) SetAngleY(angleY);
    const float tilt = Handy::ArcedAngle(AngleX());
    // With maxAngle 30, a tilt of -50 becomes -30.
    if (std::fabs(tilt) > maxAngle) SetAngleX(maxAngle * static_cast<float>(ValueExt::Sign(tilt)));
}

} // namespace toolkit
