// A player's change stopped at any of its disk writes, as a kill would stop
// it: the next start finds the saved state from before the change or after
// it, never a part, and the change done again (the week's rewards offered
// again, the advert watched again) grants it exactly once.
#include "engine/store/Prefs.h"
#include "foundation/EventData.h"
#include "gameplay/GameScene.h"
#include "menus/FreePlayFixture.h"
#include "menus/MatchRoad.h"
#include "support/DiskWriteStop.h"

namespace nf::test {
namespace {

class StoppedChangesTest : public FreePlayTest {
 protected:
  void SetUp() override {
    FreePlayTest::SetUp();
    // The row plays the song once unlocked: an empty game scene stands in.
    SceneManager::Register(GameScene::SCENE_GAME, [this] { ++gameOpened; });
    Open(Plain(3));
    file = dir / "prefs.sqlite3";
  }
  void TearDown() override {
    Prefs::UseMemoryOnly();
    FreePlayTest::TearDown();
  }
  /// The player watches an advert for a locked song on the first row.
  void WatchAdvertFor(const std::string& id, int needed) {
    if (gameOpened) {  // the list was left for the game: back on a fresh one
      fp = FreePlayScene::Build();
      list = fp->listSongController.get();
      Step(2);
      gameOpened = 0;
    }
    SongUI* row = RowAt(0);
    row->SetInfo("1", lc->GetSong(id), 0, needed - gs->getNumberAdsOfSong(id), false, false, needed);
    primary->settings[AdKind::Rewarded] = SimAdOutcome::Earn;
    AdsManager::ins->RequestRewardedVideo();
    Step(3);
    row->viewAdsToUnlock();
    StepSeconds(2);
    for (int i = 0; i < 600 && MatchRoad::starting(); ++i) Step();
  }

  TempDir dir;
  std::string file;
  int gameOpened = 0;
};

TEST_F(StoppedChangesTest, AnEventClaimAndAFreePlayUnlockLandWholeOrNotAtAll) {
  EventData event;
  event.eventId = "fest";
  event.listEventReward = {Reward(0, RewardType::Partner, "pt-a"), Reward(0, RewardType::ArrowTheme, "note-b"),
                           Reward(1, RewardType::MyCharacter, "pl-c")};
  auto claim = [&event] { event.ClaimReward(0); };
  auto unlock = [this] { WatchAdvertFor("s1", 2); };

  struct Case {
    const char* name;
    StoppedChange change;
  };
  const Case cases[] = {
      {"the rewards of a week",
       {[] { Prefs::DeleteAll(); }, claim,
        [] {
          return SavedState{std::to_string(Prefs::GetInt("PT-UnlockCharacterpt-a")),
                            std::to_string(Prefs::GetInt("NOTE-UnlockCharacternote-b")),
                            std::to_string(Prefs::GetInt("fest_reward_0")),
                            std::to_string(Prefs::GetInt("UnlockCharacterpl-c"))};
        },
        // The screen offers a week's rewards again only while it is not received.
        [&event, claim] {
          if (!event.GetWeekReward(0).front().IsReceived(event.eventId)) claim();
        }}},
      {"the last advert that unlocks a song",
       {[this] {
          Prefs::DeleteAll();
          gs->setSongStatus("s1", 0);
          gs->setNumberAdsOfSong("s1", 1);
          gs->setTotalNumberSongUnlock(4);
          gs->setListLastSongsUnlock("s0");
        },
        unlock,
        [this] {
          return SavedState{std::to_string(gs->getNumberAdsOfSong("s1")), std::to_string(gs->isSongUnlock("s1")),
                            std::to_string(gs->getTotalNumberSongUnlock()), Prefs::GetString("last_songs_unlock")};
        },
        // A song still locked still asks for its advert.
        [this, unlock] {
          if (!gs->isSongUnlock("s1")) unlock();
        }}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_GT(CheckStoppedAtEveryWrite(file, c.change), 1) << "every write point was tried";
  }
}

}  // namespace
}  // namespace nf::test
