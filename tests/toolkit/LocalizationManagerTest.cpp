/*
 * Loads small language files through a scene and checks the texts looked up, the faults logged and
 * the components that show them; a second group compares the keys of languages built in memory.
 * The fixture writes the files into a temporary asset folder, and Make builds a scene naming some
 * of them and returns the manager. Tests then look texts up, switch language by ID or run a frame.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/render/TextMesh.h"
#include "engine/render/UIText.h"
#include "toolkit/localization/LanguageCheck.h"
#include "toolkit/localization/LocalizationManager.h"
#include "toolkit/localization/LocalizationUIText.h"
#include "toolkit/localization/TwoLineLocText.h"

using namespace engine;
using toolkit::LocalizationManager;

namespace localization_manager_test {

// Tests rely on each oddity here: element names that differ, "play" given twice, "Play" differing
// only in case, and a text split by an inline tag and a CDATA section.
const char* kFrench = R"(<?xml version="1.0"?>
<Language ID="2" LANG="French">
  <Text key="play">Tap to play</Text>
  <Text key="Play">Other case</Text>
  <Line key="play">Second of the same key</Line>
  <Text key="rich">Un <b>très</b> <![CDATA[grand]]> élan</Text>
</Language>)";

const char* kGerman = R"(<Language ID="3" LANG="Deutsch"><T key="go">Los</T></Language>)";

class LocalizationManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        assets.Write("languages/French.xml", kFrench);
        assets.Write("languages/German.xml", kGerman);
        world = testing_support::MakeWorld(assets.dir());
    }
    // A manager made as the scene loader makes one: fields first, then Awake.
    LocalizationManager* Make(std::vector<std::string> files, int language) {
        // Each call gets its own scene name, Loc0 then Loc1, so calls in a loop do not write over
        // an earlier scene file.
        const std::string scene = "Loc" + std::to_string(made++);
        nlohmann::json component = {{"type", "LocalizationManager"}, {"currentLanguageID", language}};
        component["languageFiles"] = files;
        nlohmann::json object = {{"name", "Loc"}};
        object["components"] = nlohmann::json::array({component});
        nlohmann::json j;
        j["objects"] = nlohmann::json::array({object});
        assets.Write("scenes/" + scene + ".json", j.dump());
        EXPECT_TRUE(world->LoadSceneNow(scene));
        return LocalizationManager::Instance;
    }
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (const auto& l : Log::Lines())
            if (l.level == LogLevel::Error) out.push_back(l.text);
        return out;
    }
    // Declared before the world so that it is destroyed after it: the asset folder outlives the
    // world made on it.
    testing_support::TempAssets assets;
    std::unique_ptr<World> world;
    int made = 0;
};

TEST_F(LocalizationManagerTest, TextsOfTheCurrentLanguageInUpperCase) {
    LocalizationManager* loc = Make({"French.xml", "German.xml"}, 2);
    ASSERT_NE(loc, nullptr);
    EXPECT_TRUE(Errors().empty());
    ASSERT_EQ(loc->languages.size(), 2u);
    EXPECT_EQ(loc->languages[0].languageString, "French");
    EXPECT_EQ(loc->GetText("play"), "TAP TO PLAY");  // the first of a repeated key
    EXPECT_EQ(loc->GetText("Play"), "OTHER CASE");
    // The pieces are joined with their spaces kept: "Un ", "très", " ", "grand", " élan", then put
    // in upper case.
    EXPECT_EQ(loc->GetText("rich"), "UN TRÈS GRAND ÉLAN");
    // "go" exists only in German, and no other language stands in for the current one.
    EXPECT_EQ(loc->GetText("go"), "Undefined");
    loc->currentLanguageID = 3;
    EXPECT_EQ(loc->GetText("go"), "LOS");
    loc->currentLanguageID = 1;
    EXPECT_EQ(loc->GetText("play"), "Undefined");
    EXPECT_TRUE(loc->gameObject().IsPersistent());
}

// Each bad file sits between two good ones: a count of one language shows that French was kept,
// nothing of the bad file was added and German was not reached.
TEST_F(LocalizationManagerTest, BadFileStopsLoadingAndKeepsWhatWasRead) {
    struct Case {
        const char* name;
        const char* text;  // null: no such file
        const char* fault;
    };
    const std::vector<Case> cases = {
        {"Broken.xml", "<Language ID=\"5\" LANG=\"x\"><T key=\"a\">A</Language>", "not well-formed"},
        {"Root.xml", "<Lang ID=\"5\" LANG=\"x\"/>", "root element"},
        {"NoId.xml", "<Language LANG=\"x\"/>", "\"ID\""},
        {"NoLang.xml", "<Language ID=\"5\"/>", "\"LANG\""},
        {"BadId.xml", "<Language ID=\"five\" LANG=\"x\"/>", "not an integer"},
        {"NoKey.xml", "<Language ID=\"5\" LANG=\"x\">\n<T key=\"a\">A</T>\n<T>B</T></Language>", "line 3"},
        {"Missing.xml", nullptr, "cannot be read"},
        {"../French.xml", nullptr, "not a plain file name"},
        {"sub/French.xml", nullptr, "not a plain file name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.text) assets.Write(std::string("languages/") + c.name, c.text);
        // Without this, errors of earlier cases would add to the count of one expected below.
        Log::Clear();
        LocalizationManager* loc = Make({"French.xml", c.name, "German.xml"}, 2);
        ASSERT_NE(loc, nullptr);
        ASSERT_EQ(loc->languages.size(), 1u);
        EXPECT_EQ(loc->GetText("play"), "TAP TO PLAY");
        const auto errors = Errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.name), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.fault), std::string::npos) << errors[0];
    }
}

// Upper case maps one character to one: the final sigma becomes the ordinary capital, while ß,
// whose usual capital form is two letters, stays.
TEST_F(LocalizationManagerTest, UpperCaseBeyondBasicLatin) {
    assets.Write("languages/Many.xml", R"(<Language ID="9" LANG="m">
        <T key="ru">привет</T><T key="el">αβγ ς</T><T key="pl">zażółć</T><T key="de">straße</T></Language>)");
    LocalizationManager* loc = Make({"Many.xml"}, 9);
    EXPECT_EQ(loc->GetText("ru"), "ПРИВЕТ");
    EXPECT_EQ(loc->GetText("el"), "ΑΒΓ Σ");
    EXPECT_EQ(loc->GetText("pl"), "ZAŻÓŁĆ");
    EXPECT_EQ(loc->GetText("de"), "STRAßE");
}

// Keys are set after AddComponent returns, so the lookup must come later than creation, within the
// first frame. With both drawing components present the UIText is filled and the TextMesh left; a
// missing second line shows the placeholder beside a good first one.
TEST_F(LocalizationManagerTest, TextComponentsFillTheirTextBeforeTheFirstFrame) {
    Make({"French.xml"}, 2);
    SceneObject* both = SceneObject::Create("Both");
    auto* ui = both->AddComponent<UIText>();
    auto* mesh = both->AddComponent<TextMesh>();
    mesh->text = "unchanged";
    both->AddComponent<toolkit::LocalizationUIText>()->key = "play";

    SceneObject* two = SceneObject::Create("Two");
    auto* twoMesh = two->AddComponent<TextMesh>();
    auto* lines = two->AddComponent<toolkit::TwoLineLocText>();
    lines->keyTop = "Play";
    lines->keyBottom = "missing";

    world->RunFrame();
    EXPECT_EQ(ui->text, "TAP TO PLAY");
    EXPECT_EQ(mesh->text, "unchanged");
    EXPECT_EQ(twoMesh->text, "OTHER CASE\nUndefined");
}

TEST_F(LocalizationManagerTest, WithoutAManagerTextsStay) {
    SceneObject* obj = SceneObject::Create("Text");
    auto* ui = obj->AddComponent<UIText>();
    ui->text = "as typed";
    obj->AddComponent<toolkit::LocalizationUIText>()->key = "play";
    world->RunFrame();
    EXPECT_EQ(ui->text, "as typed");
}

} // namespace localization_manager_test

namespace language_check_test {

using toolkit::Language;
using toolkit::LanguageCheck;

// Each key serves as its own text, since only the keys are compared.
Language Texts(int32_t id, std::initializer_list<const char*> keys) {
    Language l;
    l.languageID = id;
    for (const char* k : keys) l.textKeyValueList.push_back({k, k});
    return l;
}

// A text the data names must be in every language, and every language must have the
// keys the others have; two files of one ID make one language.
TEST(LanguageCheckTest, EachLanguageLacksNothingTheDataOrTheOthersHave) {
    const Language english = Texts(1, {"play", "level", "hold"});
    const Language moreEnglish = Texts(1, {"perfect"});
    // "levle" swaps two letters of "level", so each language lacks a key the other has.
    const Language french = Texts(2, {"play", "levle"});
    const std::vector<LanguageCheck::File> files = {
        {"English.xml", &english}, {"English2.xml", &moreEnglish}, {"French.xml", &french}};
    const std::vector<LanguageCheck::Use> uses = {{"hold", "Hud.json: Hint (HudHint.holdKey)"},
                                                  {"perfect", "Hud.json: Banner (HudBanner.perfectKey)"},
                                                  {"hold", "Level_2.json: Hud/Hint (HudHint.holdKey)"}};
    // Messages follow file order, a merged language goes by its first file, and keys the data
    // names come before keys other languages have. "hold" is used twice but reported once, with
    // its first use.
    EXPECT_EQ(LanguageCheck::MissingKeys(files, uses),
              (std::vector<std::string>{
                  "English.xml: no text for the key \"levle\", which French.xml has",
                  "French.xml: no text for the key \"hold\", which Hud.json: Hint (HudHint.holdKey) names",
                  "French.xml: no text for the key \"perfect\", which Hud.json: Banner (HudBanner.perfectKey) names",
                  "French.xml: no text for the key \"level\", which English.xml has",
              }));
    EXPECT_TRUE(LanguageCheck::MissingKeys({{"English.xml", &english}}, {{"play", "x"}}).empty());
    // A key field is "key" itself, starts with "key" before a capital, or ends in "Key" after
    // other letters.
    for (const char* field : {"key", "keyTop", "keyBottom", "holdKey", "passedKey"})
        EXPECT_TRUE(LanguageCheck::IsKeyField(field)) << field;
    for (const char* field : {"keys", "keyboard", "monkey", "Key", "label"})
        EXPECT_FALSE(LanguageCheck::IsKeyField(field)) << field;
}

} // namespace language_check_test
