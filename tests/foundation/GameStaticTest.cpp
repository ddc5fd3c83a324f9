/*
 * Drives the game's saved state through GameStatic and checks both its answers and the raw Prefs
 * keys beneath them. Much of that state is static, so the fixture installs its own fade hooks and
 * playing order and takes them out again after each test. The start-up pass runs when a GameStatic
 * component becomes active; the catalogue, the playing order and any older progress must therefore
 * be in place before that. Later tests cover song files on the device and the wait for them when a
 * song is played, which needs engine steps to move on.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/io/Files.h"
#include "engine/services/Application.h"
#include "engine/store/Prefs.h"
#include "foundation/BuiltInSongIds.h"
#include "foundation/GameConst.h"
#include "foundation/GameStatic.h"
#include "foundation/SongListView.h"
#include "support/SongFixtures.h"
#include "support/TestEngine.h"

namespace nf {
namespace {

using test::Ids;
using test::MakeCatalogue;

// Stands in for the song list on screen and counts how often it is told to refresh.
struct CountingList : SongListView {
  int reloads = 0;
  void reload() override { ++reloads; }
};

class GameStaticTest : public test::SavedStateTest {
 protected:
  void SetUp() override {
    test::SavedStateTest::SetUp();
    // The hooks are static but capture this fixture, so they must not outlive it.
    GameStatic::loading.show = [this](float) { ++fades.shown; };
    GameStatic::loading.hide = [this](float) { ++fades.hidden; };
  }
  void TearDown() override {
    // Both statics point into the fixture, the hooks through their captured pointer and the order
    // through its address, so they are cleared before it goes away.
    GameStatic::loading = {};
    GameStatic::playingOrder = nullptr;
    test::SavedStateTest::TearDown();
  }
  /// Lends the catalogue's songs as the playing order, as the level control does.
  void LendPlayingOrder(const SongDataPtr& catalogue) {
    // playingOrder is a plain pointer, so the songs are copied into a member that lives as long as
    // the test. Lending a second catalogue replaces the first.
    order = catalogue->listSong;
    GameStatic::playingOrder = &order;
  }
  std::vector<SongPtr> order;
  struct {
    int shown = 0, hidden = 0;
  } fades;
  /// A saved-state component over the catalogue (the start-up pass runs).
  GameStatic* MakeGameStatic(SongDataPtr data) {
    SceneObject* o = SceneObject::Create("GameStatic");
    // The object is inactive while the component is added, so nothing wakes until songData is set.
    // Activating it then runs the start-up pass, which already sees the catalogue.
    o->SetActive(false);
    auto* gs = o->AddComponent<GameStatic>();
    gs->songData = std::move(data);
    o->SetActive(true);
    return gs;
  }
  void Unlock(std::initializer_list<const char*> ids) {
    // Writes the keys directly instead of calling UnlockSong, so the unlock total, the recent
    // unlocks and the list on screen are left alone.
    for (auto id : ids) Prefs::SetInt(std::string("unlock_song_") + id, 1);
  }
};

TEST_F(GameStaticTest, FreshInstallDefaults) {
  auto* gs = MakeGameStatic(nullptr);
  EXPECT_TRUE(GameStatic::isSoundEnale());
  EXPECT_TRUE(GameStatic::isMusicEnale());
  EXPECT_EQ(gs->getLastSongID(), std::string(BuiltInSongIds::listSongIds[0]));
  EXPECT_EQ(gs->getNumberSongClient(), 40);
  EXPECT_EQ(gs->getListSongVersion(), 5);
  EXPECT_EQ(gs->GetSongDataVersion(), 5);
  EXPECT_EQ(GameStatic::getOneSignalPlayerID(), "");
  EXPECT_FALSE(GameStatic::canContinue());
  EXPECT_TRUE(gs->getListLastSongsUnlock().empty());
  EXPECT_TRUE(GameStatic::getLogBuyCoinData().is_array());
  // The id "x" has nothing stored, so these also show that a missing key reads as zero and that
  // asking about an unknown song does no harm.
  int zeros[] = {gs->getPlayerCoin(),           GameStatic::getNumDiamond(),       gs->getTotalNumberSongUnlock(),
                 GameStatic::getHighScore("x"), GameStatic::getHighScoreStar("x"), GameStatic::getHighNumber(),
                 GameStatic::getBallSelected(), gs->getNumberAdsOfSong("x")};
  for (int v : zeros) EXPECT_EQ(v, 0);
  bool offs[] = {GameStatic::isRemoveAds(),   GameStatic::isTutorial(), gs->isBanned(),
                 gs->isFavoriteSong("x"),     gs->isInitPlayerCoin(),   GameStatic::isUnlockBall(1),
                 GameStatic::isClickAdsID(3), gs->isSongUnlock("x")};
  for (bool v : offs) EXPECT_FALSE(v);
}

// The store page goes through the checked link opener, never straight to the platform.
TEST_F(GameStaticTest, StorePageOpensThroughTheLinkChecker) {
  // The counters are shared by the whole program, so they are cleared before counting and again at
  // the end.
  Application::ResetCounters();
  GameStatic::openStore();
  ASSERT_EQ(Application::openedUrls().size(), 1u);
  EXPECT_EQ(Application::openedUrls()[0], GameConst::StorePageUrl);
  const std::string saved = GameConst::StorePageUrl;
  // A file address is no web page: the opener counts it as refused. The earlier address is put
  // back below because the field is static.
  GameConst::StorePageUrl = "file:///etc/passwd";
  GameStatic::openStore();
  EXPECT_EQ(Application::refusedUrlCount(), 1);
  GameConst::StorePageUrl = saved;
  Application::ResetCounters();
}

TEST_F(GameStaticTest, WritesSurviveReopeningTheStore) {
  test::TempDir dir;
  ASSERT_TRUE(Prefs::Open(dir / "prefs.sqlite3"));
  GameStatic::saveHighScore("song", 1234);
  GameStatic::saveSoundSetting(0);
  GameStatic::logBuyCoin("pack", 100, 150, "t-1");
  // Closing and opening the same file again makes the checks below read what was written to disk.
  Prefs::Close();
  ASSERT_TRUE(Prefs::Open(dir / "prefs.sqlite3"));
  EXPECT_EQ(GameStatic::getHighScore("song"), 1234);
  EXPECT_FALSE(GameStatic::isSoundEnale());
  EXPECT_EQ(GameStatic::getLogBuyCoinData().size(), 1u);
  Prefs::Close();
}

TEST_F(GameStaticTest, BestOnlyScores) {
  // Only a strictly higher score is saved, so an equal 50 reports false. With 0 stored, 1 is a new
  // best and -5 is not.
  struct Case {
    int stored, offered;
    bool saved;
    int after;
  } cases[] = {{50, 50, false, 50}, {50, 40, false, 50}, {50, 60, true, 60}, {0, 1, true, 1}, {0, -5, false, 0}};
  for (auto c : cases) {
    Prefs::SetInt("high_score_k", c.stored);
    EXPECT_EQ(GameStatic::saveHighScore("k", c.offered), c.saved) << c.stored << " vs " << c.offered;
    EXPECT_EQ(GameStatic::getHighScore("k"), c.after);
  }
  EXPECT_TRUE(GameStatic::saveHighScoreStar("s", 5));
  // Stars are capped at 3 before they are compared. The 5 is stored as 3, and the 7 then counts as
  // 3, which does not beat it; compared uncapped, 7 would report a new best.
  EXPECT_EQ(GameStatic::getHighScoreStar("s"), 3);
  EXPECT_FALSE(GameStatic::saveHighScoreStar("s", 7));
  EXPECT_TRUE(GameStatic::saveHighNumber(9));
  EXPECT_FALSE(GameStatic::saveHighNumber(9));
}

// A best edited by hand in the file (past the int range, or a number typed
// as text) still counts as that best: a lower score never replaces it.
TEST_F(GameStaticTest, ABestEditedByHandIsNotReplacedByALowerScore) {
  test::TempDir dir;
  const std::string file = dir / "prefs.sqlite3";
  struct Case {
    const char* stored;  // SQL for the stored value
    int offered;
    int best;  // what the best reads as afterwards
  } cases[] = {
      {"9223372036854775807", 5000, INT_MAX},
      {"4294967296", 5000, INT_MAX},  // would read as 0 cut to 32 bits
      {"1e12", 5000, INT_MAX},
      {"'99999999999999999999'", 5000, INT_MAX},
      {"'250000'", 5000, 250000},
      {"' 250000 '", 5000, 250000},
      {"2500.7", 2000, 2500},
      {"-9223372036854775808", 5000, 5000},
      {"'not a number'", 5000, 5000},  // no best to keep: the score is the best
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    ASSERT_TRUE(Prefs::Open(file));
    // Creates the row, since the UPDATE below changes nothing when the key is absent. The store is
    // closed before a second connection edits the file.
    Prefs::SetInt("high_score_k", 1);
    Prefs::Close();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // The value goes into the SQL unquoted, so each case picks its own SQLite type: 2500.7 is
    // written as a real number and '250000' as text.
    std::string sql = std::string("UPDATE prefs SET ival = ") + c.stored + " WHERE key = 'high_score_k'";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    // The first opening lets the save meet the edited value, and the second reads what the save
    // left in the file. For 2500.7 the best counts as 2500, so an offered 2000 is turned down; the
    // lowest 64-bit number loses to 5000.
    ASSERT_TRUE(Prefs::Open(file));
    GameStatic::saveHighScore("k", c.offered);
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(file));
    EXPECT_EQ(GameStatic::getHighScore("k"), c.best);
    Prefs::Close();
  }
}

TEST_F(GameStaticTest, RecentUnlocksKeepTheNewestTwo) {
  auto* gs = MakeGameStatic(nullptr);
  // Oldest first: adding c to "a,b" pushes out a and leaves "b,c".
  const char* expect[] = {"a", "a,b", "b,c"};
  const char* ids[] = {"a", "b", "c"};
  for (int i = 0; i < 3; ++i) {
    gs->setLastSongsUnlock(ids[i]);
    EXPECT_EQ(Prefs::GetString("last_songs_unlock"), expect[i]);
  }
  // A longer stored list shrinks to the newest K as well.
  gs->setListLastSongsUnlock("x,y,z");
  gs->setLastSongsUnlock("w");
  // Two entries leave at once: x,y,z with w added makes four, and the newest two are z and w.
  EXPECT_EQ(Prefs::GetString("last_songs_unlock"), "z,w");
}

TEST_F(GameStaticTest, UnlockTablesAndFirstLock) {
  auto* gs = MakeGameStatic(nullptr);
  // The argument picks the price: 0 costs one advert or one star, and the rows from 1 up to 99999
  // cost three.
  struct Row {
    int n, ads, stars;
  } rows[] = {{0, 1, 1}, {1, 3, 3}, {99998, 3, 3}, {99999, 3, 3}};
  for (auto r : rows) {
    EXPECT_EQ(gs->getNumberAdsNeedToUnLock(r.n), r.ads) << r.n;
    EXPECT_EQ(gs->getNumberStarNeedToUnLock(r.n), r.stars) << r.n;
  }
  // From 100000 on, the price is read from the game constant. It is set to 7 so that it cannot be
  // mistaken for the 3 of the row below.
  GameConst::AdsToUnlockSong = 7;
  EXPECT_EQ(gs->getNumberAdsNeedToUnLock(100000), 7);

  LendPlayingOrder(MakeCatalogue({{"s0"}, {"s1"}, {"s2"}, {"s3"}, {"s4"}, {"s5"}, {"s6"}}));
  EXPECT_EQ(gs->getFirstSongLock(), 0);  // first song locked
  Unlock({"s0", "s1", "s2", "s3", "s4"});
  // With s0 to s4 open, the first locked song is s5 at index 5, and the answer is the index before
  // it, 4. An answer of 0 covers two states, the very first song being locked and no song being
  // locked, so a caller cannot tell them apart from the number.
  EXPECT_EQ(gs->getFirstSongLock(), 4);
  Unlock({"s5", "s6"});
  EXPECT_EQ(gs->getFirstSongLock(), 0);  // none locked
}

TEST_F(GameStaticTest, SongIdsToUnlock) {
  auto* gs = MakeGameStatic(nullptr);
  LendPlayingOrder(MakeCatalogue({{"a"}, {"b"}, {"c"}, {"d"}, {"e"}}));
  Unlock({"b"});
  // Songs are taken in playing order, leaving out the unlocked b and the excluded id. Excluding
  // "a" and asking for two gives c and d. A count of zero or less gives nothing, and a count
  // beyond what is left gives all that remain.
  struct Case {
    const char* excluded;
    int count;
    std::vector<std::string> ids;
  } cases[] = {{"a", 2, {"c", "d"}}, {"", 2, {"a", "c"}}, {"", 0, {}}, {"", -1, {}}, {"x", 9, {"a", "c", "d", "e"}}};
  for (const auto& c : cases) EXPECT_EQ(gs->getListSongIDToUnlock(c.excluded, c.count), c.ids) << c.count;
  EXPECT_EQ(Ids(gs->getListSongUnLocked()), (std::vector<std::string>{"b"}));
  // The order does not wrap: there is nothing after the last song or before the first. Lock state
  // plays no part, since b is returned although it is already unlocked.
  EXPECT_EQ(gs->getNextSong("e"), nullptr);
  EXPECT_EQ(gs->getNextSong("a")->id, "b");
  EXPECT_EQ(gs->getPreviousSong("a"), nullptr);
  EXPECT_EQ(gs->getSongByID("A"), nullptr) << "ids compare case-sensitively";
}

TEST_F(GameStaticTest, UnlockCountsOnlyRealChanges) {
  auto* gs = MakeGameStatic(nullptr);
  auto* list = SceneObject::Create("list")->AddComponent<CountingList>();
  gs->listSongController = list;
  gs->UnlockSong("a");
  gs->UnlockSong("a");
  EXPECT_TRUE(gs->isSongUnlock("a"));
  EXPECT_EQ(gs->getTotalNumberSongUnlock(), 1);
  EXPECT_EQ(Prefs::GetString("last_songs_unlock"), "a");
  // The second unlock leaves the total and the recent list as they were, yet it still refreshes
  // the song list, hence two reloads.
  EXPECT_EQ(list->reloads, 2);
}

TEST_F(GameStaticTest, RandomUnlockCanPickEveryLockedSong) {
  auto* gs = MakeGameStatic(nullptr);
  LendPlayingOrder(MakeCatalogue({{"a"}, {"b"}}));
  bool picked[2] = {};
  // The seeds are fixed, so each run makes the same forty picks.
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    // Both songs must be locked again at the start of each round, or later rounds would have only
    // one left to pick.
    Prefs::DeleteAll();
    Random::Seed(seed);
    gs->unlockRandomSong();
    // The flags gather over the rounds, so each ends true if its song was picked at least once.
    picked[0] |= gs->isSongUnlock("a");
    picked[1] |= gs->isSongUnlock("b");
    EXPECT_EQ(gs->getListSongUnLocked().size(), 1u);
  }
  EXPECT_TRUE(picked[0]);
  EXPECT_TRUE(picked[1]) << "the last locked song must be reachable";
}

TEST_F(GameStaticTest, CurrencySaturates) {
  auto* gs = MakeGameStatic(nullptr);
  gs->setPlayerCoin(2147483000);
  // The sum would be 2147484000, past the int range, so it stops at 2147483647 instead of wrapping
  // to a negative balance.
  gs->addPlayerCoin(1000);
  EXPECT_EQ(gs->getPlayerCoin(), 2147483647);
  EXPECT_EQ(GameStatic::addDiamond(5), 5);
  // 5 - 2147483647 still fits, so this result is exact: diamonds may go below zero. Taking 100
  // more would pass the lowest int, so the count stops there.
  EXPECT_EQ(GameStatic::addDiamond(-2147483647), -2147483642);
  // The LL suffix is needed because 2147483648 does not fit an int before the minus sign is
  // applied.
  EXPECT_EQ(GameStatic::addDiamond(-100), -2147483648LL);
}

TEST_F(GameStaticTest, PurchaseLogRecordsInOrderAndKeepsCorruptTextAside) {
  GameStatic::logBuyCoin("p1", 100, 100, "t1");
  // The whole text is compared, so the names of the fields and their order are fixed as well as
  // the values.
  EXPECT_EQ(Prefs::GetString("log_buy_coin_data"),
            R"([{"pack_id":"p1","coin_add":100,"player_coin":100,"transaction_id":"t1"}])");
  Prefs::SetString("log_buy_coin_data", "[{\"pack_id\":\"old\"");  // cut short
  GameStatic::logBuyCoin("p2", 5, 105, "t2");
  EXPECT_TRUE(Log::Contains("purchase log is not a JSON array", LogLevel::Error));
  // The unreadable text is moved whole to its own key before the new log starts, so earlier
  // purchases can still be looked up. The live log then holds only p2.
  EXPECT_EQ(Prefs::GetString("log_buy_coin_data_corrupt"), "[{\"pack_id\":\"old\"");
  EXPECT_EQ(GameStatic::getLogBuyCoinData().size(), 1u);
  GameStatic::clearLogBuyCoinData();
  EXPECT_FALSE(Prefs::HasKey("log_buy_coin_data"));
}

// ---------------------------------------------------------------------------
// The start-up pass

TEST_F(GameStaticTest, StartUpPassUnlocksFromOlderProgress) {
  // The order is lent before the component is made, because the pass runs while MakeGameStatic
  // activates the object.
  auto catalogue = MakeCatalogue({{"TUTORIAL"}, {"s1"}, {"s2"}, {"s3"}, {"s4"}, {"s5"}});
  LendPlayingOrder(catalogue);
  Prefs::SetInt("high_score_star_s1", 3);  // cleared: s1 opens, and so does s2 after it
  Prefs::SetInt("ads_song_s4", 3);         // enough adverts for the count reached by then
  auto* gs = MakeGameStatic(catalogue);
  EXPECT_TRUE(gs->isSongUnlock("TUTORIAL")) << "default unlocks compare ignoring case";
  EXPECT_TRUE(gs->isSongUnlock("s1"));
  EXPECT_TRUE(gs->isSongUnlock("s2"));
  // Being opened is not being cleared: s2 was opened by s1's stars but has none of its own, so it
  // does not open s3. In the same way s4, opened by adverts, does not open s5.
  EXPECT_FALSE(gs->isSongUnlock("s3"));
  EXPECT_TRUE(gs->isSongUnlock("s4"));
  EXPECT_FALSE(gs->isSongUnlock("s5"));
  // This stored number marks the pass as done; the next test sets it beforehand to have the pass
  // skipped.
  EXPECT_EQ(Prefs::GetInt("setup_song_data_version"), 16);
}

TEST_F(GameStaticTest, StartUpPassRunsOncePerVersion) {
  auto catalogue = MakeCatalogue({{"tutorial"}, {"s1"}});
  LendPlayingOrder(catalogue);
  // With the version already stored, even a default unlock is not applied again, so the tutorial
  // stays locked here.
  Prefs::SetInt("setup_song_data_version", 16);
  auto* gs = MakeGameStatic(catalogue);
  EXPECT_FALSE(gs->isSongUnlock("tutorial"));
}

TEST_F(GameStaticTest, StartUpPassWithoutCatalogueLogsAndMarksDone) {
  LendPlayingOrder(MakeCatalogue({{"tutorial"}}));
  auto* gs = MakeGameStatic(nullptr);
  EXPECT_TRUE(Log::Contains("Song Data is null", LogLevel::Error));
  // A missing catalogue still marks the pass as done, unlike a missing playing order, which leaves
  // the key unwritten so that a later start can try again.
  EXPECT_EQ(Prefs::GetInt("setup_song_data_version"), 16);
  EXPECT_FALSE(gs->isSongUnlock("tutorial"));
}

TEST_F(GameStaticTest, StartUpPassWaitsForThePlayingOrder) {
  auto catalogue = MakeCatalogue({{"tutorial"}});
  MakeGameStatic(catalogue);
  EXPECT_FALSE(Prefs::HasKey("setup_song_data_version")) << "a pass with no list must not count as done";
  LendPlayingOrder(catalogue);
  // The first component is still alive, but ins moves to the one that woke last. That one finds a
  // playing order, so the pass runs now.
  auto* gs = MakeGameStatic(catalogue);
  EXPECT_EQ(GameStatic::ins, gs);
  EXPECT_TRUE(gs->isSongUnlock("tutorial"));
}

TEST_F(GameStaticTest, StartCountsOneGameAndClearsInsOnDestroy) {
  auto* gs = MakeGameStatic(nullptr);
  // The game is counted in the first step and not when the object is made.
  Step();
  EXPECT_TRUE(gs->isFirstTime);
  EXPECT_EQ(Prefs::GetInt("number_time_play_game"), 1);
  Object::Destroy(&gs->gameObject());
  // Destruction is carried out in the step, so ins is checked only after it.
  Step();
  EXPECT_EQ(GameStatic::ins, nullptr);
}

// ---------------------------------------------------------------------------
// Song files and server lists

TEST_F(GameStaticTest, SongDataOnDevice) {
  auto* gs = MakeGameStatic(nullptr);
  std::string builtIn(BuiltInSongIds::listSongIds[3]);
  // Built-in ids match in any letter case, and no file is written for this one. The cast to
  // unsigned char is needed because toupper is undefined for negative values.
  for (char& ch : builtIn) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  EXPECT_TRUE(gs->hasSongData(builtIn));
  EXPECT_FALSE(gs->hasSongData("downloaded"));
  ASSERT_TRUE(Files::WriteText(Paths::dataDir() + "/downloaded.json", "{}"));
  EXPECT_TRUE(gs->hasSongData("downloaded"));
  // The file really exists outside the data directory, so the false answer comes from turning the
  // id down and not from a missing file.
  ASSERT_TRUE(Files::WriteText(dataDir->path() + "/outside.json", "{}"));
  EXPECT_FALSE(gs->hasSongData("../outside"));
  Song odd("../../etc/x", "", "n", "s", false, false, true, true);
  EXPECT_FALSE(gs->HasSongAudioFile(odd));
}

TEST_F(GameStaticTest, SongInfoAndExtraLists) {
  auto* gs = MakeGameStatic(nullptr);
  EXPECT_FALSE(GameStatic::getSongInfo("a").has_value());
  GameStatic::setSongInfo("a", R"({"song_id":"a"})");
  ASSERT_TRUE(GameStatic::getSongInfo("a").has_value());
  EXPECT_EQ((*GameStatic::getSongInfo("a"))["song_id"], "a");
  // The setter stores text without complaint; it is the read that finds it is not JSON and returns
  // nothing.
  GameStatic::setSongInfo("b", "{bad");
  EXPECT_FALSE(GameStatic::getSongInfo("b").has_value());

  gs->addSongExtra("a");
  gs->addSongExtra("b");
  EXPECT_EQ(gs->getListSongsExtra(), (std::vector<std::string>{"a", "b"}));
  // Still 1 after two additions, so this is a mark that new songs came in and not a count of them.
  EXPECT_EQ(Prefs::GetInt("recent_add_new_songs"), 1);
  gs->setNumberSongClient(55);
  EXPECT_EQ(gs->getNumberSongClient(), 55);
}

TEST_F(GameStaticTest, ReadySongCallsBackInTheFirstStep) {
  auto* gs = MakeGameStatic(nullptr);
  int calls = 0;
  auto song = std::make_shared<Song>("online", "", "n", "s", false, true, false, true);
  gs->PlaySong(song, [&] { ++calls; });
  // Checked before any step: when the files are ready, the callback has run by the time PlaySong
  // returns. The fade needs the steps below to be hidden.
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(Log::Contains("isSongDataReady :: True -- isSongAudioReady :: True"));
  Step(60);
  EXPECT_EQ(fades.shown, 1);
  EXPECT_EQ(fades.hidden, 1) << "the fade goes once the files are ready";
}

TEST_F(GameStaticTest, MissingSongFilesGiveUpWithoutCallback) {
  auto* gs = MakeGameStatic(nullptr);
  int calls = 0;
  auto song = std::make_shared<Song>("nowhere", "", "n", "s", false, false, true, true);
  gs->PlaySong(song, [&] { ++calls; });
  // Takes sixty steps for each unit of the timeout and 120 more, so the wait has run out and the
  // fade has had time to go.
  Step(static_cast<int>(GameStatic::songFilesTimeout * 60) + 120);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(fades.hidden, fades.shown) << "no fade left on screen";
  // Equal counts alone would also hold at 0 and 0, so at least one fade must have been shown.
  EXPECT_GE(fades.shown, 1);
  EXPECT_TRUE(Log::Contains("www :: error :: ", LogLevel::Error));
  EXPECT_TRUE(Log::Contains("giving up", LogLevel::Error));
}

}  // namespace
}  // namespace nf
