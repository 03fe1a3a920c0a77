/*
 * Looks up two keys at start and joins them with a newline; a missing key shows "Undefined" on its
 * own line.
 */
#include "toolkit/localization/TwoLineLocText.h"

#include "engine/data/ComponentRegistry.h"
#include "toolkit/localization/LocalizationManager.h"
#include "toolkit/localization/LocalizationUIText.h"

namespace toolkit {

SKY_COMPONENT(TwoLineLocText, MonoValues);

void TwoLineLocText::Start() {
    if (const LocalizationManager* manager = LocalizationManager::Instance)
        LocalizationUIText::PlaceText(gameObject(), manager->GetText(keyTop) + "\n" + manager->GetText(keyBottom));
}

} // namespace toolkit
