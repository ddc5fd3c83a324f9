// The song import's last steps: the character selection it opens, the
// advert its next control asks for, and the game scene's load progress.
#include "audio/RhythmData.h"
#include "engine/core/Scene.h"
#include "engine/ui/Selectable.h"
#include "menus/CharacterSelect.h"
#include "menus/MenusFixture.h"
#include "menus/RhythmDataConverter.h"
#include "ui/SceneLoading.h"

namespace nf::test {
namespace {

// Each test starts with one locked catalogue song and an empty RhythmData that both `custom` and
// the level control point to. A test can then compare pointers to see whether the import's song is
// still in place.
class ImportCharacterSelectTest : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    MakeWorld(Plain(1));
    Make();
    custom = std::make_shared<BeatSift::RhythmData>();
    LevelController::ins->customSongData = custom;
  }
  void TearDown() override {
    // The hooks are static and may hold lambdas that capture a test's locals, such as `readied`
    // below, so they are emptied before the next test can call them.
    RhythmDataConverter::hooks = {};
    MenusTest::TearDown();
  }
  /// The singer selector with a next control, as a screen builds it.
  static CharacterSelect* MakeSelector(SceneObject* parent = nullptr) {
    SceneObject* o = SceneObject::Create("selector", parent);
    auto* s = o->AddComponent<CharacterSelect>();
    s->tParentIcon = SceneObject::Create("icons", o);
    s->tCharacterShow = SceneObject::Create("show", o);
    SceneObject* next = SceneObject::Create("next", o);
    // Starts switched off, so a test that finds it active knows the importer turned it on.
    next->SetActive(false);
    s->nextButton = next->AddComponent<Button>();
    return s;
  }
  static RhythmDataConverter* MakeConverter() {
    return SceneObject::Create("importer")->AddComponent<RhythmDataConverter>();
  }
  std::shared_ptr<BeatSift::RhythmData> custom;
};

// Runs the whole path twice: open the panel, press next, let the advert end. An earned reward
// gives one start event and no toast; no advert gives no start and one toast.
TEST_F(ImportCharacterSelectTest, TheNextControlAsksForTheAdvertAndStartsTheMatchOnlyWhenOneIsWatched) {
  struct Case {
    SimAdOutcome advert;
    int starts;
    std::vector<std::string> toasts;
  } cases[] = {{SimAdOutcome::Earn, 1, {}}, {SimAdOutcome::None, 0, {"No ads! Please try again later!"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.advert));
    primary->settings[AdKind::Rewarded] = c.advert;
    // Toasts and recorded events pile up across rounds. Without clearing both, the second round
    // would still count the first round's start and see 1 where 0 is expected.
    toasts.clear();
    Analytics::ClearRecorded();
    CharacterSelect* s = MakeSelector();
    // Closed beforehand, so that the check for an active panel below proves OpenCharacterSelect
    // opened it.
    s->gameObject().SetActive(false);
    RhythmDataConverter* converter = MakeConverter();
    converter->characterSelect = s;
    converter->OpenCharacterSelect();
    Step(2);
    ASSERT_TRUE(s->gameObject().activeSelf());
    ASSERT_TRUE(s->nextButton->gameObject().activeSelf()) << "the player has no way on";
    EXPECT_EQ(Designed("DataConvert:start-game"), 0) << "the match must wait for the player";
    AdsManager::ins->RequestRewardedVideo();
    Step(3);
    s->nextButton->onClick.Invoke();
    // The start does not come in the same frame as the press, so two seconds pass before the
    // events are counted. This also gives an unwanted start in the no-advert round time to show
    // itself.
    StepSeconds(2);
    EXPECT_EQ(Designed("DataConvert:start-game"), c.starts);
    EXPECT_EQ(toasts, c.toasts);
    EXPECT_TRUE(s->gameObject().activeSelf()) << "the selection stays open";
    EXPECT_EQ(LevelController::ins->customSongData, custom);
    // Removed at once instead of at a later frame, so the next round's panel and importer are the
    // only ones present.
    Object::DestroyImmediate(&s->gameObject());
    Object::DestroyImmediate(&converter->gameObject());
  }
}

// The converter's characterSelect is left unset here, which sends the import to the
// CharacterSelect scene. The importer has to outlive that scene change, take up the selector it
// finds there, and then end with the next change.
TEST_F(ImportCharacterSelectTest, WithoutAPanelTheImportGoesToTheSelectionScreenAndEndsWhenThePlayerLeaves) {
  SceneManager::Register("CharacterSelect", [] { MakeSelector(); });
  SceneManager::Register("Elsewhere", [] {});
  RhythmDataConverter* converter = MakeConverter();
  // The handle turns false once the importer is destroyed, whereas the raw pointer would dangle
  // and could not be tested.
  Handle<RhythmDataConverter> alive(converter);
  converter->OpenCharacterSelect();
  Step(2);
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "CharacterSelect");
  ASSERT_TRUE(alive) << "the import was lost on the way";
  ASSERT_TRUE(converter->characterSelect);
  EXPECT_TRUE(converter->characterSelect->nextButton->gameObject().activeSelf());

  SceneManager::LoadScene("Elsewhere");
  Step(2);
  EXPECT_FALSE(alive) << "an import left behind would keep its custom song for the next match";
}

TEST_F(ImportCharacterSelectTest, TheGameSceneLoadShowsItsPercentEachFrameUntilDone) {
  SceneManager::Register("Game", [] {});
  int readied = 0;
  RhythmDataConverter::hooks.beforeGameScene = [&] { ++readied; };
  RhythmDataConverter* converter = MakeConverter();
  Handle<RhythmDataConverter> alive(converter);
  converter->OpenGameScene();
  // The second call must not start another load or run beforeGameScene again; `readied` staying at
  // 1 checks that.
  converter->OpenGameScene();  // the advert's show and close reports may both come
  std::vector<std::string> shown;
  // The limit of 60 frames makes a load that never ends fail at the scene check below instead of
  // hanging the run.
  for (int i = 0; i < 60 && SceneManager::GetActiveSceneName() != "Game"; ++i) {
    Step();
    AlphaLoading* overlay = AlphaLoading::Current();
    ASSERT_TRUE(overlay && overlay->loadingText);
    // In the frame that brings the scene in, the overlay is still up but its text is no longer of
    // interest, so only texts from unfinished frames are collected.
    if (SceneManager::GetActiveSceneName() == "Game") break;
    EXPECT_TRUE(overlay->isCustomText) << "the overlay shows its own climbing percent, not the load's";
    shown.push_back(overlay->loadingText->text);
  }
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "Game");
  EXPECT_EQ(readied, 1);
  ASSERT_FALSE(shown.empty());
  // Starting at -1 lets a first text of "0%" pass. Equal neighbours are allowed, since several
  // frames can fall within the same whole percent.
  int last = -1;
  for (const std::string& t : shown) {
    ASSERT_TRUE(!t.empty() && t.back() == '%') << t;
    // stoi stops at the percent sign, so "45%" reads as 45.
    int n = std::stoi(t);
    EXPECT_GE(n, last) << t;
    EXPECT_LT(n, 100) << "no text for the finished load";
    last = n;
  }
  // Once the match's scene is in, the overlay comes down: left up, it would
  // lie over the field and take every tap.
  StepSeconds(1);
  EXPECT_FALSE(AlphaLoading::Current());
  EXPECT_FALSE(alive) << "the importer ends with its scene load";
}

}  // namespace
}  // namespace nf::test
