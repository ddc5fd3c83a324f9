/*
 * Drives a SceneController through scene changes one frame at a time and checks when the switch
 * happens, whether the loading cover ends and whether a further change is still accepted. The
 * fixture registers Menu and Next and starts on Menu; a test then asks the controller for a change
 * and polls the active scene's name while stepping. WeekStartTest adds a LevelController with the
 * shipped songs, for starting a match and rebuilding the song list. A scene load brings its own
 * controller, so a pointer from Controller() must be fetched again after one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "foundation/GameConst.h"
#include "foundation/PlayCounter.h"
#include "foundation/SongData.h"
#include "level/LevelController.h"
#include "menus/SceneController.h"
#include "services/AdsTestSupport.h"
#include "services/AssetDeliveryDownload.h"
#include "ui/LogicTrigger.h"
#include "ui/SceneLoading.h"
#include "ui/ToastHolder.h"
#include "ui/ToastManager.h"

namespace nf {
namespace {

// A menu screen: a controller on a canvas with a toast holder.
void BuildMenu() {
  SceneObject* canvas = SceneObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  ToastHolder::Create(*canvas);
  SceneObject::Create("Menu")->AddComponent<SceneController>();
}

class SceneControllerTest : public test::AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    // Both values are static and outlive a test, so they are set here and not left to whatever ran
    // before.
    GameConst::MinSongPlaysForAds = 0;
    GameConst::TbtaVideo2 = 0;
    // Registered before the load, which finds a scene's builder by its name. The Step after it
    // lets Menu come up, so Controller() has something to find.
    SceneManager::Register("Menu", BuildMenu);
    SceneManager::Register("Next", [] { SceneObject::Create("NextScreen"); });
    SceneManager::LoadScene("Menu");
    Step();
  }
  void TearDown() override {
    // The registry is static too: without this a scene registered by one test would still resolve
    // in the next.
    SceneManager::ClearRegistry();
    AdsTest::TearDown();
  }
  SceneController* Controller() { return Component::FindObjectOfType<SceneController>(); }
  std::string Active() { return SceneManager::GetActiveSceneName(); }
  bool LoadingShown() { return SceneLoading::Instance()->shown(); }
  /// Steps until the active scene is "Next"; the seconds it took, or -1.
  double SecondsUntilNext(double limit) {
    // Frames are turned into seconds at 60 a second, so a limit of 4 allows 240 checks. The check
    // comes before the step: a scene that is already active gives 0. The -1 of a timeout fails a
    // caller's lower bound, so no separate check is needed.
    for (int i = 0; i < limit * 60; ++i) {
      if (Active() == "Next") return i / 60.0;
      Step();
    }
    return -1;
  }
};

TEST_F(SceneControllerTest, AdvertGateFollowsThePlayCountAndTheAdvert) {
  struct Case {
    int plays;
    SimAdOutcome interstitial;
    int advertsShown;
    double earliest, latest;  // seconds from LoadScene to the switch
  } cases[] = {
      {0, SimAdOutcome::Earn, 0, 0.95, 1.3},                                         // too few plays: no advert at all
      {1, SimAdOutcome::Earn, 0, 0.95, 1.3}, {2, SimAdOutcome::None, 0, 0.95, 1.3},  // advert refused: at once
      {2, SimAdOutcome::Earn, 1, 1.9, 2.6},  // advert shown: on its close (1 s later)
      {5, SimAdOutcome::Earn, 1, 1.9, 2.6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("plays " + std::to_string(c.plays) + " outcome " + SimAdOutcomeName(c.interstitial));
    primarySettings[AdKind::Interstitial] = c.interstitial;
    // Each row gets its own manager and destroys it at the end, so the shown count starts again
    // from zero: the last two rows both expect 1, not 1 and then 2.
    AdsManager* ads = Make();
    // Puts the last adverts far in the past, so the spacing between adverts is not what refuses
    // one here.
    ads->lastAdTime = ads->lastRewardTime = -1000;
    PlayCounter::SetGamePlayCount(c.plays);
    // The row before ended on Next, whose builder makes no controller; Menu has to be back before
    // Controller() is used.
    SceneManager::LoadScene("Menu");
    Step();
    Controller()->LoadScene("Next");
    double took = SecondsUntilNext(4);
    EXPECT_GE(took, c.earliest);
    EXPECT_LE(took, c.latest);
    EXPECT_EQ(primary->shownCount(AdKind::Interstitial), c.advertsShown);
    EXPECT_TRUE(LoadingShown());  // the next screen ends it
    Object::DestroyImmediate(&ads->gameObject());
    Step();
  }
}

TEST_F(SceneControllerTest, DoubleTapStartsOneChange) {
  SceneController* c = Controller();
  int fired = 0;
  auto* trigger = c->gameObject().AddComponent<LogicTrigger>();
  trigger->onTrigger.Add([&fired] { ++fired; });
  // The second handle is empty on purpose: the controller has to pass over it and still fire the
  // first.
  c->listTrigger = {Handle<DoTrigger>(trigger), Handle<DoTrigger>()};
  c->LoadScene("Next");
  Step(10);
  // Ten frames is about 0.17 s, well inside the wait of at least 0.95 s before a switch. The
  // second tap names a different scene, so accepting it would show up as a second firing or as
  // never reaching Next.
  c->LoadScene("Menu");
  EXPECT_EQ(fired, 1);
  EXPECT_GE(SecondsUntilNext(2), 0);
  // Counted again after the switch, in case the held change fires the triggers late. The counter
  // is a local of the test, so it can still be read once the trigger's scene is gone.
  EXPECT_EQ(fired, 1);
}

TEST_F(SceneControllerTest, UnknownOrMissingScenesLeaveTheScreenUsable) {
  // The fixture registers none of these names, so no change may start for them.
  for (std::string name : {"LevelSelect", "event-that-is-not-here", ""}) {
    SCOPED_TRACE(name);
    SceneController* c = Controller();
    SceneLoading::Instance()->StartLoading();  // as the match does before going home
    c->LoadScene(name);
    Step(30);
    EXPECT_EQ(Active(), "Menu");
    EXPECT_FALSE(LoadingShown());
    EXPECT_FALSE(c->isLoadingScene);
    // The same controller must now carry out a real change; a busy flag or cover left over from
    // the failed one would stop it.
    c->LoadScene("Next");
    EXPECT_GE(SecondsUntilNext(2), 0);
    SceneManager::LoadScene("Menu");
    Step();
  }
}

TEST_F(SceneControllerTest, ChangeCutShortDoesNotBlockTheNextOne) {
  Controller()->LoadScene("Next");
  Step(10);                         // its load is held during the waits
  // This load goes past the controller, while its own change to Next is still waiting. The
  // controller of the new Menu must not be held up by that unfinished load.
  SceneManager::LoadScene("Menu");  // the screen goes another way
  Step();
  Controller()->LoadScene("Next");
  EXPECT_GE(SecondsUntilNext(2), 0);
}

TEST_F(SceneControllerTest, AliasesLeadToTheModeSelectScreen) {
  // With neither the alias nor its target registered, the result is the empty name. Once the
  // target exists, both old names lead to it.
  EXPECT_EQ(SceneController::Resolve("ModeSelect"), "");
  SceneController::RegisterScene(SceneController::SCENE_MODE_SELECT, [] {});
  EXPECT_EQ(SceneController::Resolve("ModeSelect"), "ModeSelect2");
  EXPECT_EQ(SceneController::Resolve("WeekSelect"), "ModeSelect2");
  // A name registered in its own right wins over the alias, so WeekSelect now stays WeekSelect.
  SceneController::RegisterScene("WeekSelect", [] {});
  EXPECT_EQ(SceneController::Resolve("WeekSelect"), "WeekSelect");
  EXPECT_EQ(SceneController::Resolve("Next"), "Next");
}

class WeekStartTest : public SceneControllerTest {
 protected:
  void SetUp() override {
    SceneControllerTest::SetUp();
    SceneManager::Register(SceneController::SCENE_GAME, [] { SceneObject::Create("Match"); });
    SceneObject* o = SceneObject::Create("LevelController");
    // Kept inactive until songData is set, so whatever the component does on activation finds its
    // songs.
    o->SetActive(false);
    level = o->AddComponent<LevelController>();
    level->songData = SongData::LoadResource();
    ASSERT_TRUE(level->songData);
    o->SetActive(true);
    Step();
  }
  void TearDown() override {
    // The tests read level after the scene has changed, so the object outlasts a scene load and
    // has to be destroyed by hand.
    if (level) Object::DestroyImmediate(&level->gameObject());
    SceneControllerTest::TearDown();
  }
  LevelController* level = nullptr;
};

TEST_F(WeekStartTest, ShippedSongGoesToTheMatch) {
  SongPtr song = level->listSong.front();
  ASSERT_TRUE(song->isIncludeInBuild);
  SceneController* c = Controller();
  // The third argument is the difficulty as a number: 2 arrives as hard here, and 0 as easy in the
  // next test.
  c->StartCoroutine(c->LoadGameScene(song, 1, 2, false));
  double took = -1;
  // Gives up after 180 frames, 3 s. The time is taken before the loop's Step, so a match found at
  // i = 60 counts as 1.0 s.
  for (int i = 0; i < 180 && took < 0; ++i, Step())
    if (Active() == SceneController::SCENE_GAME) took = i / 60.0;
  EXPECT_GE(took, 0.95);
  EXPECT_EQ(level->gameDifficultMode, LevelController::DifficultMode::hard);
  EXPECT_EQ(level->gameMode, LevelController::GameMode::StoryMode);
  EXPECT_FALSE(SceneLoading::Instance()->isCustomText);
}

TEST_F(WeekStartTest, FailedPackLeavesTheScreenUsable) {
  // A copy, because the list hands out shared songs: clearing the flag on the original would
  // change the catalogue itself.
  auto song = std::make_shared<Song>(*level->listSong.front());
  song->isIncludeInBuild = false;
  SceneController* c = Controller();
  c->StartCoroutine(c->LoadGameScene(song, 1, 0, false));
  Step(120);
  EXPECT_EQ(Active(), "Menu");
  EXPECT_FALSE(LoadingShown());
  EXPECT_FALSE(c->isLoadingScene);
  EXPECT_EQ(level->gameDifficultMode, LevelController::DifficultMode::easy);
  // One toast in use means the player is told of the failure once.
  EXPECT_EQ(ToastManager::Instance()->pool.usedObjects.size(), 1u);
  c->LoadScene("Next");
  EXPECT_GE(SecondsUntilNext(2), 0);
}

TEST_F(WeekStartTest, WakeUpRebuildsTheChangedListOutsideTheMatch) {
  struct Case {
    std::string scene;
    bool rebuilt;
  } cases[] = {{"Menu", true}, {SceneController::SCENE_GAME, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    SceneManager::Register(SceneController::SCENE_GAME,
                           [] { SceneObject::Create("Match")->AddComponent<SceneController>(); });
    SceneManager::LoadScene(c.scene);
    Step();
    // Cuts the list down to its last song, so a rebuild can be seen by the size going above 1.
    level->ChangeListSongWeek("all:" + level->listSong.back()->id);
    ASSERT_EQ(level->listSong.size(), 1u);
    level->needUpdateListSong = true;
    // Adding the component is what wakes the controller; the checks follow without a Step, so the
    // rebuild has to happen during the wake-up itself.
    SceneObject::Create("Woken")->AddComponent<SceneController>();
    EXPECT_EQ(level->needUpdateListSong, !c.rebuilt);
    EXPECT_EQ(level->listSong.size() > 1, c.rebuilt);
    // In the match row the list is still cut to one song, so the full list and the flag are put
    // back by hand.
    level->UpdateListSong();
    level->needUpdateListSong = false;
  }
}

}  // namespace
}  // namespace nf
