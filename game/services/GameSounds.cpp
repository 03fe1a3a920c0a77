/*
 * Plays one-shot cues on the object's own audio source and keeps two child loops in step with the
 * sound switch. Awake finds the three sources; Update then compares the switch with each loop's
 * state every frame. PlaySound scales a cue's base volume by the caller's factor and, given a
 * position and a player, by distance.
 */
#include "game/services/GameSounds.h"

#include <algorithm>

#include "engine/data/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "game/core/Fast.h"
#include "game/services/SoundsManager.h"

namespace game {

SKY_COMPONENT(GameSounds, toolkit::MonoValues);

namespace {
// Gives null when the child or its audio source is missing; Update then skips that loop.
engine::AudioSource* LoopSource(const engine::SceneObject& obj, const char* child) {
    engine::SceneObject* c = obj.FindChild(child);
    return c ? c->GetComponent<engine::AudioSource>() : nullptr;
}
} // namespace

void GameSounds::Awake() {
    source_.Reset(GetComponent<engine::AudioSource>());
    music_.Reset(LoopSource(gameObject(), "Music"));
    ambience_.Reset(LoopSource(gameObject(), "Ambience"));
}

void GameSounds::Update() {
    const SoundsManager* manager = Fast::sounds();
    const bool on = manager && manager->hasSounds();
    for (engine::AudioSource* loop : {music_.get(), ambience_.get()}) {
        if (!loop) continue;
        // Started only when not already looping, so the call is made on a change and not on every
        // frame.
        if (on && !loop->IsLooping()) loop->PlayLoop();
        if (!on && loop->IsLooping()) loop->StopLoop();
    }
}

void GameSounds::ConfigurationFaults(std::vector<std::string>& faults) const {
    if (!GetComponent<engine::AudioSource>()) faults.push_back("needs an AudioSource on its object to play cues");
}

void GameSounds::PlaySound(const SFXParams& sfx, std::optional<engine::Vector3> pos, float volumeC) {
    if (!sfx.audio.IsSet()) return;
    float volume = sfx.volume * volumeC;
    if (pos)
        if (const toolkit::MonoValues* player = Fast::playerRoot()) volume *= Attenuation(player->Position(), *pos);
    if (engine::AudioSource* source = Source()) source->PlayOneShot(sfx.audio, volume);
}

float GameSounds::Attenuation(const engine::Vector3& listener, const engine::Vector3& pos) const {
    const float d = glm::distance(listener, pos);
    // At maxDistance 20 a cue 5 units away gives 0.25. A maxDistance of zero or less avoids the
    // division and uses the curve's start at any distance.
    const float t = maxDistance > 0.f ? std::clamp(d / maxDistance, 0.f, 1.f) : 0.f;
    return distanceCurve.Evaluate(t);
}

const SFXParams* GameSounds::GetGroupSound(const std::vector<SFXParams>& group, std::optional<int>& index) {
    if (group.empty()) return nullptr;
    if (group.size() == 1) return &group.front();
    std::vector<int> candidates;
    for (int i = 0; i < static_cast<int>(group.size()); ++i)
        if (!index || *index != i) candidates.push_back(i);
    // There is at least one candidate here, since the group has two or more elements and at most
    // one is left out. With three elements and a previous pick of 1, the choice is between 0 and
    // 2.
    const int pick = candidates[engine::Random::Range(0, static_cast<int>(candidates.size()))];
    index = pick;
    return &group[pick];
}

} // namespace game
