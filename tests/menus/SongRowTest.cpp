// A song row: its lock state, the advert unlock, favourites and the start road.
#include "engine/core/Scene.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Graphic.h"
#include "foundation/GameConst.h"
#include "foundation/PlayCounter.h"
#include "gameplay/GameScene.h"
#include "menus/FreePlayFixture.h"
#include "menus/MatchRoad.h"
#include "menus/SelectMode.h"
#include "menus/SongPacks.h"
#include "menus/SwapCharacterSelect.h"
#include "menus/TabHeader.h"
#include "ui/SceneLoading.h"

namespace nf::test {
namespace {

// Follows a song row from a press to the game scene: adverts count towards unlocking a song, and
// an unlocked or just earned song goes through MatchRoad, which may show an advert break or fetch
// a pack before the game opens. The fixture replaces the game scene with a counter, so a test can
// tell one opening from none or several. Advert plays one rewarded advert with a chosen outcome,
// and Finish steps frames until the road ends. Pack loading is steered through the static
// SongPacks hooks, which outlive a test unless cleared.
class SongRowTest : public FreePlayTest {
 protected:
  void SetUp() override {
    FreePlayTest::SetUp();
    // The game scene stands in as an empty one that counts its openings.
    SceneManager::Register(GameScene::SCENE_GAME, [this] { ++gameOpened; });
  }
  void TearDown() override {
    // The hooks can hold lambdas that capture a test's locals by reference, so they are dropped
    // before the rest of the teardown runs.
    SongPacks::hooks = {};
    FreePlayTest::TearDown();
  }
  /// A row bound by hand to a locked song needing `needed` adverts.
  SongUI* LockedRow(const std::string& id, int needed) {
    SongUI* row = RowAt(0);
    // The fourth argument is what is still left to watch: with 3 needed and 1 already stored, the
    // row is bound with 2.
    row->SetInfo("1", lc->GetSong(id), 0, needed - gs->getNumberAdsOfSong(id), false, false, needed);
    return row;
  }
  void Advert(SongUI* row, SimAdOutcome outcome) {
    primary->settings[AdKind::Rewarded] = outcome;
    // The outcome is set before the request, and the three frames give the advert time to load
    // before the row asks to show it. The two seconds afterwards let it run to its end.
    AdsManager::ins->RequestRewardedVideo();
    Step(3);
    row->viewAdsToUnlock();
    StepSeconds(2);
  }
  /// Runs the start road through to its end.
  void Finish() {
    // The bound of 600 frames turns a road that never ends into a failed expectation instead of a
    // hang.
    for (int i = 0; i < 600 && MatchRoad::starting(); ++i) Step();
  }
  int gameOpened = 0;
};

TEST_F(SongRowTest, ThreeAdvertsUnlockASongAndEveryOneAlsoPlaysIt) {
  Open(Plain(3));
  SongUI* row = LockedRow("s1", 3);
  Advert(row, SimAdOutcome::Earn);
  EXPECT_EQ(gs->getNumberAdsOfSong("s1"), 1);
  EXPECT_EQ(row->numAdsRemainText->text, "x2");
  EXPECT_TRUE(row->unlockButton->activeSelf());
  EXPECT_EQ(Designed("FreePlay:WatchAds:s1"), 1);
  EXPECT_EQ(Designed("FreePlay:PlaySong:s1"), 1);
  Finish();
  EXPECT_EQ(gameOpened, 1);

  // The game scene replaced the screen; the next adverts are watched on a fresh one.
  fp = FreePlayScene::Build();
  // fp and list still refer to the scene that was left, so both are pointed at the new one before
  // a row is looked up again.
  list = fp->listSongController.get();
  Step(2);
  for (int i = 0; i < 2; ++i) {
    Advert(LockedRow("s1", 3), SimAdOutcome::Earn);
    Finish();
    // The last pass needs no new list, because the checks after the loop read saved state, toasts
    // and the counter, not rows.
    if (i == 0) {
      fp = FreePlayScene::Build();
      list = fp->listSongController.get();
      Step(2);
    }
  }
  EXPECT_EQ(gs->getNumberAdsOfSong("s1"), 3);
  EXPECT_TRUE(gs->isSongUnlock("s1"));
  EXPECT_EQ(gs->getTotalNumberSongUnlock(), 1);
  EXPECT_EQ(gs->getListLastSongsUnlock().back(), "s1");
  // Three adverts were earned but there is a single toast: it belongs to the one that completes
  // the count.
  EXPECT_EQ(toasts, std::vector<std::string>{"Unlock song success!"});
  EXPECT_EQ(gameOpened, 3);
}

TEST_F(SongRowTest, AFailedAdvertCountsNothingAndASkippedOneSaysNothing) {
  Open(Plain(3));
  SongUI* row = LockedRow("s1", 3);
  Advert(row, SimAdOutcome::Fail);
  EXPECT_EQ(toasts, std::vector<std::string>{"No ads! Please try again later!"});
  EXPECT_TRUE(Log::Contains("No ads avaiable now"));
  Advert(row, SimAdOutcome::Skip);
  // The count is still 1 from the failed advert, which shows that the skipped one added no toast.
  EXPECT_EQ(toasts.size(), 1u);
  EXPECT_EQ(gs->getNumberAdsOfSong("s1"), 0);
  EXPECT_FALSE(MatchRoad::starting());
  EXPECT_EQ(Designed("FreePlay:WatchAds:s1"), 0);
}

TEST_F(SongRowTest, ALockedRowNeverAsksForNoneOrFewerAdverts) {
  Open(Plain(3));
  SongUI* row = RowAt(0);
  for (int remaining : {3, 1, 0, -1}) {
    row->UpdateLockState(false, remaining);
    // The label never drops below one: 3 gives x3, while 1, 0 and -1 all give x1.
    EXPECT_EQ(row->numAdsRemainText->text, "x" + std::to_string(std::max(remaining, 1)));
    EXPECT_EQ(row->guildText->text, "Difficult");
    EXPECT_TRUE(row->gSelectMode->activeSelf());
  }
  row->UpdateLockState(true, 0);
  EXPECT_EQ(row->guildText->text, "Difficult");
  EXPECT_TRUE(row->playButton->activeSelf());
  EXPECT_FALSE(row->iconLock->activeSelf());
  // A song already past its count is unlocked by the next advert.
  gs->setNumberAdsOfSong("s2", 5);
  // Here the row is bound with 3 - 5 = -2 adverts left. An unlock that waited for the stored count
  // to equal 3 exactly would never come.
  Advert(LockedRow("s2", 3), SimAdOutcome::Earn);
  EXPECT_TRUE(gs->isSongUnlock("s2"));
}

TEST_F(SongRowTest, FavouriteRoundTripWithBothToasts) {
  Open(Plain(3));
  SongUI* row = RowAt(0);
  row->toggleLikeSong();
  EXPECT_TRUE(gs->isFavoriteSong(row->songID));
  EXPECT_TRUE(row->favoriteStar->active);
  row->toggleLikeSong();
  EXPECT_FALSE(gs->isFavoriteSong(row->songID));
  EXPECT_FALSE(row->favoriteStar->active);
  EXPECT_EQ(toasts, (std::vector<std::string>{"Thêm bài hát vào yêu thích thành công !", "Xoá khỏi yêu thích!"}));
}

TEST_F(SongRowTest, TheStartRoadOpensTheGameOnceOrLeavesThePlayerOnTheList) {
  struct Case {
    const char* what;
    bool inBuild;
    bool packArrives;
    int gamePlays;
    SimAdOutcome interstitial;
    int opened;
    const char* toast;
  };
  const Case cases[] = {
      {"shipped song, first plays: no break", true, true, 0, SimAdOutcome::Earn, 1, nullptr},
      {"shipped song, enough plays, break shown", true, true, 2, SimAdOutcome::Earn, 1, nullptr},
      {"shipped song, enough plays, no break", true, true, 5, SimAdOutcome::None, 1, nullptr},
      {"downloaded song, pack arrives", false, true, 0, SimAdOutcome::None, 1, nullptr},
      {"downloaded song, pack fails", false, false, 0, SimAdOutcome::None, 0, "Load asset fail, please try again!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    primarySettings[AdKind::Interstitial] = c.interstitial;
    Open({{"a", 1, "week1", c.inBuild}, {"b", 1}});
    UnlockAll();
    list->loadListSong(ListSongController::ALL_SONGS, false);
    // Puts the last adverts far in the past, so that the play count and the advert outcome are
    // what differ between the cases.
    AdsManager::ins->lastAdTime = AdsManager::ins->lastRewardTime = -1e9;
    PlayCounter::SetGamePlayCount(c.gamePlays);
    int polled = 0;
    std::string packFor;
    SongPacks::hooks.loadPack = [&](const Song& s) { packFor = s.id; };
    // Reports false five times and true from the sixth poll, which keeps the download going long
    // enough for its status text to reach the loading screen.
    SongPacks::hooks.isDone = [&] { return ++polled > 5; };
    SongPacks::hooks.statusText = [] { return std::string("Downloading 40%"); };
    SongPacks::hooks.hasAsset = [&] { return c.packArrives; };
    gameOpened = 0;
    toasts.clear();
    RowAt(0)->Play();
    EXPECT_TRUE(SceneLoading::Instance()->shown());
    bool statusShown = false;
    for (int i = 0; i < 600 && MatchRoad::starting(); ++i) {
      Step();
      // A break that is on screen is closed as soon as it is seen, so the road can go on to the
      // game.
      if (primary->showing()) primary->PressClose();
      // The flag is sticky because the status text may be replaced before the loop ends.
      if (LoadingLabel* t = SceneLoading::Instance()->loadingText.get()) statusShown |= t->text == "Downloading 40%";
    }
    EXPECT_EQ(statusShown, !c.inBuild);  // a downloaded song shows the pack's progress
    EXPECT_EQ(gameOpened, c.opened);
    // An empty id means that loadPack was not called: a shipped song must not ask for a pack.
    EXPECT_EQ(packFor, c.inBuild ? "" : "a");
    EXPECT_EQ(toasts, c.toast ? std::vector<std::string>{c.toast} : std::vector<std::string>{});
    if (!c.opened) {
      Step(30);
      EXPECT_FALSE(SceneLoading::Instance()->shown());
    }
    EXPECT_EQ(lc->GetCurrentSong()->id, "a");
    EXPECT_EQ(lc->gameMode, LevelController::GameMode::FreePlay);
    SongPacks::hooks = {};
    // Rebuilds the whole fixture for the next case. SetUp also follows the last case, so the
    // framework's own TearDown finds a live world to take down.
    TearDown();
    SetUp();
  }
}

// The row is handed another song while the start waits: the road keeps the
// song that was pressed.
TEST_F(SongRowTest, ARowRefilledDuringTheWaitStillStartsThePressedSong) {
  Open({{"a", 1, "week1", false}, {"b", 1, "week2", false}});
  UnlockAll();
  std::vector<std::string> packs;
  SongPacks::hooks.loadPack = [&](const Song& s) { packs.push_back(s.id); };
  SongPacks::hooks.isDone = [] { return true; };
  SongPacks::hooks.hasAsset = [] { return true; };
  SongUI* row = RowAt(0);
  row->Play();
  // No frame is stepped between Play and this rebinding, so the swap falls inside the wait. A road
  // that read the song from the row later would load pack b.
  row->SetInfo("1", lc->GetSong("b"), 0, 0, false, true, 0);
  row->gameObject().SetActive(false);  // and scrolled out of view
  Finish();
  EXPECT_EQ(packs, std::vector<std::string>{"a"});
  EXPECT_EQ(gameOpened, 1);
}

TEST_F(SongRowTest, ASecondPressWhileStartingStartsNothingMore) {
  Open(Plain(3));
  UnlockAll();
  list->loadListSong(ListSongController::ALL_SONGS, false);
  // The three presses come without a frame between them, on the same row and on another one. The
  // event counts below show that a refused press is not reported as a play either.
  RowAt(0)->Play();
  RowAt(0)->Play();
  RowAt(1)->Play();
  Finish();
  EXPECT_EQ(gameOpened, 1);
  EXPECT_EQ(Designed("FreePlay:PlaySong:s0"), 1);
  EXPECT_EQ(Designed("FreePlay:PlaySong:s1"), 0);
}

TEST_F(SongRowTest, TheRowsDifficultyAndSingerAreWhatTheMatchGets) {
  Open({{"tutorial", 0}, {"b", 1}});
  UnlockAll();
  list->loadListSong(ListSongController::ALL_SONGS, false);
  SongUI* row = RowAt(0);
  ASSERT_EQ(row->songID, "tutorial");
  row->selectMode->NextMode();  // normal -> hard
  row->swapCharacterSelect->SelectChar2();
  row->Play();
  // Checked before Finish, so Play itself must hand the row's choices to the level controller.
  EXPECT_EQ(lc->gameDifficultMode, LevelController::DifficultMode::hard);
  EXPECT_TRUE(lc->isSwapCharacter);
  Finish();
}

TEST_F(SongRowTest, AnUnboundRowOnlyLogs) {
  Open(Plain(1));
  SceneObject* o = SceneObject::Create("row");
  SongUI* row = o->AddComponent<SongUI>();
  // The row gets an id but never a SetInfo call, so it has no song behind it; Play must log the
  // error and leave the road unstarted.
  row->songID = "ghost";
  row->Play();
  EXPECT_TRUE(Log::Contains("Song :: ghost undefined!!!", LogLevel::Error));
  EXPECT_FALSE(MatchRoad::starting());
}

}  // namespace
}  // namespace nf::test
