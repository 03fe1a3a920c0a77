/*
 * Routes each brightness and intensity call through three helpers that take the property name.
 * They rely on the renderer stored by MeshColor's Awake, so before that reads give 0 and writes do
 * nothing. A further shader float needs only a name and thin wrappers.
 */
#include "toolkit/components/ToonColor.h"

#include "engine/data/ComponentRegistry.h"

namespace toolkit {

SKY_COMPONENT(ToonColor, MeshColor);

float ToonColor::MainBrightness() { return MainFloat(kBrightness); }
void ToonColor::SetMainBrightness(float value) { SetMainFloat(kBrightness, value); }
float ToonColor::MainIntensity() { return MainFloat(kIntensity); }
void ToonColor::SetMainIntensity(float value) { SetMainFloat(kIntensity, value); }
void ToonColor::SetTotalBrightness(float value) { SetTotalFloat(kBrightness, value); }
void ToonColor::SetTotalIntensity(float value) { SetTotalFloat(kIntensity, value); }

// A result of 0 can mean either a stored 0 or no material, so it does not show that a renderer
// exists.
float ToonColor::MainFloat(const char* name) {
    engine::Material* m = FirstMaterial();
    return m ? m->GetFloat(name) : 0.f;
}

void ToonColor::SetMainFloat(const char* name, float value) {
    if (engine::Material* m = FirstMaterial()) m->SetFloat(name, value);
}

void ToonColor::SetTotalFloat(const char* name, float value) {
    if (engine::Renderer* r = Render())
        for (engine::Material* m : r->materials()) m->SetFloat(name, value);
}

} // namespace toolkit
