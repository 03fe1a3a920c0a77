/*
 * Leads the player through the level by switching between running and fighting. StartMoving and
 * StartFight act at once on the steps, then schedule the rest by name after a delay; the delayed
 * part moves the camera, the hand and the path movement. After a fight begins, the hand waits for
 * the camera's event before it is shown. Companions are looked up once in Awake, and each is
 * tested before use, so a missing one only drops its own part.
 */
#include "game/player/PlayerManager.h"

#include "engine/core/Event.h"
#include "game/camera/CameraMove.h"
#include "game/core/Fast.h"
#include "game/core/GameSession.h"
#include "game/player/HandManager.h"
#include "game/player/PlayerBody.h"
#include "game/player/PlayerMovement.h"
#include "game/player/PlayerPath.h"
#include "game/player/PlayerSteps.h"
#include "toolkit/ext/GameObjectExt.h"

namespace game {

SKY_COMPONENT(PlayerManager, toolkit::MonoValues);

namespace {
constexpr const char* kBodyChild = "Body";
constexpr const char* kHandChild = "Hand";

template <class T>
T* OnChild(const engine::SceneObject& obj, const char* name) {
    engine::SceneObject* child = obj.FindChild(name);
    return child ? child->GetComponent<T>() : nullptr;
}
} // namespace

// Invoke finds its target by these names, so the strings in StartMoving and StartFight must match
// them.
void PlayerManager::Operations(engine::OperationTable<PlayerManager>& ops) {
    ops.Add("MoveToIsland", &PlayerManager::MoveToIsland);
    ops.Add("MoveToWave", &PlayerManager::MoveToWave);
    ops.Add("Fight", &PlayerManager::Fight);
    ops.Add("PathReached", &PlayerManager::PathReached);
}

// ---------------------------------------------------------------------------------
// Engine hooks

void PlayerManager::Awake() {
    movement.Reset(GetComponent<PlayerMovement>());
    steps.Reset(GetComponent<PlayerSteps>());
    // Added when missing, unlike the movement and steps, which stay empty if the object has none.
    path.Reset(toolkit::GameObjectExt::GetOrAdd<PlayerPath>(&gameObject()));
    body_.Reset(OnChild<PlayerBody>(gameObject(), kBodyChild));
    hand_.Reset(OnChild<HandManager>(gameObject(), kHandChild));
    // Makes this player the session's current one; OnDestroy clears the entry only while it still
    // points here.
    if (GameSession* gm = Fast::game()) gm->Player.Reset(this);
}

void PlayerManager::OnDestroy() {
    // A newer player may have taken the place already.
    if (GameSession* gm = Fast::game(); gm && gm->Player == this) gm->Player.Reset();
}

void PlayerManager::ConfigurationFaults(std::vector<std::string>& faults) const {
    if (!OnChild<PlayerBody>(gameObject(), kBodyChild)) faults.push_back("no child \"Body\" with a PlayerBody");
    if (!OnChild<HandManager>(gameObject(), kHandChild)) faults.push_back("no child \"Hand\" with a HandManager");
}

// ---------------------------------------------------------------------------------
// Running and fighting

void PlayerManager::StartMoving(bool toWave) {
    if (steps) steps->StartPlay();
    // Before a run to the next island the hand stops taking input at once. Between waves it stays
    // usable during moveDelay, until MoveOn hides it.
    if (!toWave && hand_) hand_->PreHideHand();
    // Drops a step still waiting, so that a delayed Fight cannot stop a run that has just been
    // ordered.
    CancelInvoke();
    Invoke(toWave ? "MoveToWave" : "MoveToIsland", moveDelay);
}

void PlayerManager::MoveToIsland() { MoveOn(false); }

void PlayerManager::MoveToWave() { MoveOn(true); }

void PlayerManager::MoveOn(bool wave) {
    if (hand_) hand_->HideHand();
    if (CameraMove* cam = Fast::camMove()) cam->MoveToWalk(wave, true);
    if (movement) movement->StartFollowPath();
}

void PlayerManager::StartFight() {
    // The camera's walk and the steps end now, but StopFollowPath waits for Fight, fightDelay
    // later.
    if (CameraMove* cam = Fast::camMove()) cam->EndWalk();
    if (steps) steps->StopPlay();
    CancelInvoke();
    Invoke("Fight", fightDelay);
}

void PlayerManager::Fight() {
    // Without a camera there is no framing event, and so the hand is not shown from here.
    if (CameraMove* cam = Fast::camMove()) {
        // The hand comes in when the camera has reached the fight framing.
        engine::Event<> framed;
        framed.Add(this, &PlayerManager::CameraOnFight);
        cam->MoveToFight(true, framed);
    }
    if (movement) movement->StopFollowPath();
}

void PlayerManager::PathReached() {
    if (path) path->TriggerReached();
}

void PlayerManager::CameraOnFight() {
    if (hand_) hand_->ShowHand();
}

PlayerBody* PlayerManager::Body() const { return body_.get(); }
HandManager* PlayerManager::Hand() const { return hand_.get(); }

} // namespace game
