/*
 * Looks up a key once at start and writes the result to the object's text component; later
 * language changes do not refresh it.
 */
#include "toolkit/localization/LocalizationUIText.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/render/TextMesh.h"
#include "engine/render/UIText.h"
#include "toolkit/localization/LocalizationManager.h"

namespace toolkit {

SKY_COMPONENT(LocalizationUIText, MonoValues);

void LocalizationUIText::Start() {
    if (const LocalizationManager* manager = LocalizationManager::Instance)
        PlaceText(gameObject(), manager->GetText(key));
}

// UI text takes precedence when both components exist; with neither, nothing happens.
void LocalizationUIText::PlaceText(engine::SceneObject& obj, const std::string& text) {
    if (auto* ui = obj.GetComponent<engine::UIText>())
        ui->text = text;
    else if (auto* mesh = obj.GetComponent<engine::TextMesh>())
        mesh->text = text;
}

} // namespace toolkit
