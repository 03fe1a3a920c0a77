/*
 * Fades the black image in and out by tweening its alpha, and passes the end of a fade on to a
 * GameManager. Without a tween manager the alpha stays where it was and no completion is reported.
 */
#include "game/flow/GameBlack.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/core/Event.h"
#include "engine/tween/TweenManager.h"
#include "game/flow/GameManager.h"

namespace game {

SKY_COMPONENT(GameBlack, toolkit::ImageColor);

void GameBlack::Start() {
    // Black at once, even if no tween manager is there to start the fade.
    SetAlpha(1.f);
    HideBlack();
}

void GameBlack::OnDestroy() {
    // The fade's callback holds this, so it must stop before the object goes.
    tween.Kill();
    Service::OnDestroy();
}

void GameBlack::ConfigurationFaults(std::vector<std::string>& faults) const {
    if (!GetComponent<engine::UIImage>()) faults.push_back("needs a UIImage on its object to fade");
}

void GameBlack::ShowBlack() {
    tween.Kill();
    engine::TweenManager* tweens = engine::TweenManager::Current();
    if (!tweens) return;
    // A Ref taken now: a manager that goes away during the fade isn't called, nor is a later one
    // in its place.
    engine::Ref<GameManager> manager(GameManager::Instance);
    tween = tweens->FromTo([this](float a) { SetAlpha(a); }, 0.f, 1.f, showTime)
                .SetEase(engine::Ease::InOutQuad)
                .SetDelay(showDelay)
                .SetTarget(&gameObject())
                .OnComplete([manager] {
                    if (manager) manager->BlackWasShown();
                });
}

void GameBlack::HideBlack() {
    tween.Kill();
    engine::TweenManager* tweens = engine::TweenManager::Current();
    if (!tweens) return;
    tween = tweens->FromTo([this](float a) { SetAlpha(a); }, 1.f, 0.f, hideTime)
                .SetEase(engine::Ease::InOutQuad)
                .SetTarget(&gameObject())
                .OnComplete([] {
                    if (GameManager* manager = GameManager::Instance) manager->BlackWasHidden();
                });
}

void GameBlack::Reset() {
    // Kills by target, which takes in tweens on this object other than the one in tween.
    if (engine::TweenManager* tweens = engine::TweenManager::Current()) tweens->Kill(&gameObject());
    SetAlpha(1.f);
}

} // namespace game
