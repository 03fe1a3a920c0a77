/*
 * Checks a loaded world against two fixed tables of services, one for the start scene and one for
 * a level, and turns each gap into a readable fault. Each table row carries a name, the reason it
 * matters and a test that searches the world's objects. StartScene and Level report what is absent
 * now. StartPresent and Lost work as a pair around a level load: the first records the names that
 * are there, the second reports those that have since gone.
 */
#include "ServiceCheck.h"

#include <algorithm>
#include <functional>

#include "engine/world/World.h"
#include "game/camera/CameraBase.h"
#include "game/camera/CameraMove.h"
#include "game/camera/CameraShake.h"
#include "game/flow/GameBlack.h"
#include "game/flow/GameCalculations.h"
#include "game/flow/GameColors.h"
#include "game/services/GameData.h"
#include "game/flow/GameElements.h"
#include "game/flow/GameInteractions.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameMaster.h"
#include "game/core/GameParameters.h"
#include "game/flow/LevelManager.h"
#include "game/flow/SceneSingletons.h"
#include "game/services/SlowMotion.h"
#include "game/services/SoundsManager.h"
#include "game/islands/IslandsGroups.h"
#include "game/player/PathManager.h"
#include "toolkit/localization/LocalizationManager.h"

namespace app {

namespace {

// One row of a table. The name also serves as the key by which Lost matches a row with an earlier
// StartPresent result, so it has to be unique within the start table.
struct Service {
    const char* name;
    const char* need;  // what the game loses without it
    std::function<bool(const engine::World&)> present;
};

// A live one: on an active object (an inactive one never wakes, so never serves).
template <class T>
bool Has(const engine::World& world) {
    // Looks through all objects and stops at the first match, so a second copy of a service is not
    // noticed.
    for (const engine::SceneObject* o : world.AllObjects())
        if (o->activeInHierarchy() && o->GetComponent<T>()) return true;
    return false;
}

// Builds a row whose test is the plain search for one component type; a service with a further
// condition gets a test written out in the table.
template <class T>
Service Of(const char* name, const char* need) {
    return {name, need, &Has<T>};
}

// Built on the first call and shared by StartScene, StartPresent and Lost, so all three judge by
// the same list. The order of the rows is the order of the faults.
const std::vector<Service>& StartServices() {
    static const std::vector<Service> kServices = {
        Of<game::GameMaster>("GameMaster", "it sets the frame rate and time scale and guards the stored-data version"),
        Of<game::SoundsManager>("SoundsManager", "it plays the level's sound cues and haptic pulses"),
        Of<game::SceneSingletons>("SceneSingletons", "it keeps the services below it across level loads"),
        Of<game::GameManager>("GameManager", "it runs the level loop"),
        {"GameInteractions", "the game manager takes it from its own object",
         [](const engine::World& w) {
             // Both components must sit on the same active object: a GameInteractions elsewhere in
             // the scene does not count, since the manager would not find it there.
             for (const engine::SceneObject* o : w.AllObjects())
                 if (o->activeInHierarchy() && o->GetComponent<game::GameManager>() && o->GetComponent<game::GameInteractions>())
                     return true;
             return false;
         }},
        Of<game::LevelManager>("LevelManager", "it loads the level scenes"),
        Of<game::GameData>("GameData", "it keeps the level number; without it every level is level 1 again"),
        Of<game::GameParameters>("GameParameters", "it holds the tuning of the beam, hover objects and islands"),
        Of<game::GameElements>("GameElements", "the game reaches it through Fast"),
        Of<game::GameColors>("GameColors", "the game reaches it through Fast"),
        Of<game::GameCalculations>("GameCalculations", "the game reaches it through Fast"),
        Of<game::SlowMotion>("SlowMotion", "it slows time while aiming and resets the time scale between levels"),
        Of<toolkit::LocalizationManager>("LocalizationManager", "it holds the game's texts"),
        Of<game::GameBlack>("GameBlack", "it fades between levels; without it no next level loads"),
    };
    return kServices;
}

// Kept apart from the start table because these come with each level and are looked for only once
// a level is loaded.
const std::vector<Service>& LevelServices() {
    static const std::vector<Service> kServices = {
        Of<game::IslandsGroups>("IslandsGroups", "it lists the level's islands; without it the level ends at once"),
        Of<game::PathManager>("PathManager", "it carries the character's path and its stops"),
        Of<game::CameraBase>("CameraBase", "the camera rig's root"),
        Of<game::CameraMove>("CameraMove", "it moves the camera between framings; the hand shows only once it reaches the fight"),
        Of<game::CameraShake>("CameraShake", "it shakes the camera"),
    };
    return kServices;
}

// Returns one message per missing service and an empty list when all are there. The world is only
// read, so the check can be repeated at any time.
std::vector<std::string> Absent(const std::vector<Service>& services, const engine::World& world,
                                const std::string& file) {
    std::vector<std::string> faults;
    for (const Service& s : services)
        if (!s.present(world)) faults.push_back(file + ": no " + s.name + ", a service the game needs: " + s.need);
    return faults;
}

} // namespace

std::vector<std::string> ServiceCheck::StartScene(const engine::World& world, const std::string& file) {
    return Absent(StartServices(), world, file);
}

std::vector<std::string> ServiceCheck::Level(const engine::World& world, const std::string& file) {
    return Absent(LevelServices(), world, file);
}

// Call this before a level load and pass the result to Lost afterwards.
std::vector<std::string> ServiceCheck::StartPresent(const engine::World& world) {
    std::vector<std::string> names;
    for (const Service& s : StartServices())
        if (s.present(world)) names.push_back(s.name);
    return names;
}

std::vector<std::string> ServiceCheck::Lost(const engine::World& world, const std::vector<std::string>& before,
                                            const std::string& startFile) {
    std::vector<std::string> faults;
    // A service is lost only if it was there before and is not now. One that was missing from the
    // beginning is left to StartScene, so it is not reported twice: with GameData in the earlier
    // list and GameColors not, and both absent now, only GameData is named.
    for (const Service& s : StartServices())
        if (std::find(before.begin(), before.end(), s.name) != before.end() && !s.present(world))
            faults.push_back(startFile + ": " + s.name +
                             " does not outlive a level load (the services sit below SceneSingletons): " + s.need);
    return faults;
}

} // namespace app
