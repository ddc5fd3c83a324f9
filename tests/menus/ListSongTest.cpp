// The free-play song list: the hint row, numbering, search, jumps and tabs.
#include "engine/io/Files.h"
#include "engine/store/Prefs.h"
#include "foundation/GameConst.h"
#include "foundation/SongData.h"
#include "menus/FreePlayFixture.h"
#include "songs/LevelData.h"

namespace nf::test {
namespace {

using L = ListSongController;

// A locked song is passed over when it is the first, when three adverts were watched for it, when
// it has three stars itself, or when the song before it has three. In the last case songs 1, 2 and
// 3 are locked and song 1 has three stars: song 1 drops out by its own stars, song 2 by its
// neighbour's, and the hint lands at 3.
TEST_F(FreePlayTest, TheHintRowStandsBeforeTheFirstLockedSongThePlayerCanWorkTowards) {
  struct Case {
    const char* what;
    std::vector<int> locked;
    std::vector<std::pair<int, int>> ads;    // song, adverts watched
    std::vector<std::pair<int, int>> stars;  // song, stars
    int hint;
  };
  const Case cases[] = {
      {"nothing locked", {}, {}, {}, L::kNoHint},
      {"the first song never gets one", {0}, {}, {}, L::kNoHint},
      {"a locked song", {2, 3}, {}, {}, 2},
      {"adverts already watched move it on", {1, 2}, {{1, 3}}, {}, 2},
      {"a previous song with three stars moves it on", {1, 2}, {}, {{0, 3}}, 2},
      {"its own three stars move it on, and so does the next one's neighbour", {1, 2, 3}, {}, {{1, 3}}, 3},
  };
  Open(Plain(5));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Advert counts and stars from the previous case would otherwise carry over and move the hint.
    Prefs::DeleteAll();
    for (int i = 0; i < 5; ++i) gs->setSongStatus("s" + std::to_string(i), 1);
    for (int i : c.locked) gs->setSongStatus("s" + std::to_string(i), 0);
    for (auto [i, n] : c.ads) gs->setNumberAdsOfSong("s" + std::to_string(i), n);
    for (auto [i, n] : c.stars) GameStatic::saveHighScoreStar("s" + std::to_string(i), n);
    list->loadListSong(L::ALL_SONGS, false);
    EXPECT_EQ(list->hintIndex, c.hint);
    // The hint is a row of its own, so five songs make six rows when it is present.
    size_t rows = c.hint == L::kNoHint ? 5 : 6;
    ASSERT_EQ(list->listSongs.size(), rows);
    if (c.hint != L::kNoHint) {
      // The hint takes the index of the locked song, which itself moves one row down.
      EXPECT_EQ(list->listSongs[static_cast<size_t>(c.hint)]->id, L::kHintId);
    }
  }
}

// Rows above the hint are numbered index plus one and rows below it by their index, because the
// hint uses up one place. With the hint at 2, rows 0, 1 and 3 show 1, 2 and 3.
TEST_F(FreePlayTest, SongsAreNumberedWithoutAGapAndTheHintRowIsShort) {
  Open(Plain(5));
  UnlockAll();
  gs->setSongStatus("s2", 0);
  list->loadListSong(L::ALL_SONGS, false);
  ASSERT_EQ(list->hintIndex, 2);
  VirtualList& v = *list->scroller;
  EXPECT_EQ(list->GetCellViewSize(v, 2), 120);
  EXPECT_EQ(list->GetCellViewSize(v, 1), 400);
  std::vector<std::string> shown;
  // RowAt gives null for the hint row, so four rows yield three texts.
  for (int i = 0; i < 4; ++i)
    if (SongUI* row = RowAt(i)) shown.push_back(row->indexTxt->text);
  EXPECT_EQ(shown, (std::vector<std::string>{"1", "2", "3"}));  // row 2 is the hint row
  EXPECT_EQ(list->RowNumber(3), 3);
  EXPECT_EQ(list->RowNumber(5), 5);
}

// Ids are plain while the shown names and singers carry accents, so a hit on accented text must
// come from the name or singer. The names also overlap on purpose: "Số Đỏ", "Son of Sun" and the
// singer "Sora" all match "so".
class SearchTest : public FreePlayTest {
 protected:
  void SetUp() override {
    FreePlayTest::SetUp();
    Open({{"mua", 1}, {"song", 1}, {"son", 1}, {"neon", 1}, {"far", 9}});
    Name("mua", "Mưa Đêm Hà Nội", "Linh");
    Name("song", "Số Đỏ", "Bảo");
    Name("son", "Son of Sun", "Sora");
    Name("neon", "Neon Alley", "Kato");
    Name("far", "Far Away", "Vela");
  }
};

// For "so", the song `son` matches by name and by singer but must be listed once. "linh" and "bao"
// match singers only.
TEST_F(SearchTest, AccentsAndCaseDoNotMatterAndNameHitsComeFirstOnce) {
  struct Case {
    const char* typed;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"mua", {"mua"}},  {"MƯA ĐÊM", {"mua"}},    {"ha noi", {"mua"}}, {"số đỏ", {"song"}}, {"linh", {"mua"}},
      {"bao", {"song"}}, {"so", {"song", "son"}}, {"far", {"far"}},    {"zzz", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Makes each case search the whole catalogue again. A longer text looks only within the last
    // result, so "far" typed after "so" could otherwise be sought among `song` and `son` alone.
    list->onToggleSearchBySongName();
    Type(c.typed);
    EXPECT_EQ(Rows(), c.rows);
    // The notice and the second order button stand in for the rows, so both show exactly when
    // nothing was found.
    EXPECT_EQ(list->informText->activeSelf(), c.rows.empty());
    EXPECT_EQ(list->buttonOrderSong2->activeSelf(), c.rows.empty());
  }
}

// Songs are renamed between keystrokes to reveal which set a search runs over: a renamed song
// turns up only if the search went back to the whole catalogue.
TEST_F(SearchTest, ALongerTextNarrowsTheLastResultAndAShorterOneOrAToggleStartsAgain) {
  Type("so");
  Name("neon", "Sonata", "Kato");  // now matches "son", but was not among the results for "so"
  Type("son");
  EXPECT_EQ(Rows(), std::vector<std::string>{"son"});
  // Shorter than "son", so the stored result is dropped and the renamed `neon` is found for the
  // first time.
  Type("s");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"song", "son", "neon"}));
  Type("so");
  Type("son");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"son", "neon"}));
  Type("so");
  // Switching the singer search off also drops the stored result. If "son" still narrowed the
  // result for "so", `mua`, renamed only after that search, would be missing.
  list->toggleSearchSinger->SetIsOn(false);
  Name("mua", "Sonnet", "Linh");
  Type("son");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"mua", "son", "neon"}));
}

// The search covers the whole catalogue, so `mua` is found though only `son` is a favourite. The
// search leaves currentTab alone, which is how the empty field knows where to return.
TEST_F(SearchTest, AnEmptyFieldShowsTheTabShownBeforeTheSearch) {
  UnlockAll();
  gs->setFavoriteSong("son", 1);
  fp->selectListSong(L::FAVOURITE_SONGS);
  Type("mua");
  EXPECT_EQ(Rows(), std::vector<std::string>{"mua"});
  Type("");
  EXPECT_EQ(Rows(), std::vector<std::string>{"son"});
  EXPECT_EQ(list->currentTab, L::FAVOURITE_SONGS);
}

TEST_F(FreePlayTest, SongsOfLaterWeeksAreHiddenFromTheTabsButFoundBySearch) {
  GameConst::MaxWeek = 0;  // the level control numbers the weeks from 0
  Open({{"a", 1}, {"b", 1}, {"late", 2}});
  UnlockAll();
  // Being a favourite does not get a later week's song past the limit; of the two favourites only
  // `a` is listed.
  gs->setFavoriteSong("late", 1);
  gs->setFavoriteSong("a", 1);
  list->loadListSong(L::ALL_SONGS, false);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"a", "b"}));
  list->loadListSong(L::FAVOURITE_SONGS, false);
  EXPECT_EQ(Rows(), std::vector<std::string>{"a"});
  Type("late");
  EXPECT_EQ(Rows(), std::vector<std::string>{"late"});
}

TEST_F(FreePlayTest, TheAllSongsTabJumpsTwoRowsAboveTheFirstLockedSong) {
  Open(Plain(20));
  UnlockAll();
  gs->setSongStatus("s5", 0);
  gs->setNumberAdsOfSong("s5", 3);  // no hint row, so rows are catalogue places
  // The lock is on index 5 and the call answers 4, the place before it. The jump opens two less
  // than that answer, at row 2.
  EXPECT_EQ(gs->getFirstSongLock(), 4);
  list->loadListSong(L::ALL_SONGS, true);
  Step();
  EXPECT_EQ(list->scroller->startCellViewIndex(), 2);
  // With false as the second argument there is no jump and the list starts at its top.
  list->loadListSong(L::ALL_SONGS, false);
  Step();
  EXPECT_EQ(list->scroller->startCellViewIndex(), 0);
}

// The first lock counts over the whole catalogue, hidden weeks included; the
// jump must stay inside the rows shown.
TEST_F(FreePlayTest, AFirstLockPastTheListedRowsJumpsToTheLastRowInstead) {
  GameConst::MaxWeek = 0;
  std::vector<SongSpec> specs = Plain(3);
  for (int i = 0; i < 30; ++i) specs.push_back({"late" + std::to_string(i), 2});
  Open(specs);
  UnlockAll();
  // This song has catalogue index 32 while only rows 0 to 2 are listed, so the jump target has to
  // be cut down to the last row.
  gs->setSongStatus("late29", 0);
  list->loadListSong(L::ALL_SONGS, true);
  Step();
  EXPECT_EQ(list->listSongs.size(), 3u);
  EXPECT_GE(list->scroller->startCellViewIndex(), 0);
  EXPECT_LE(list->scroller->endCellViewIndex(), 2);
  // An empty tab has nowhere to jump to.
  list->loadListSong(L::NEWS_SONGS, true);
  EXPECT_TRUE(list->listSongs.empty());
}

// The lock on s9 would normally make the list jump, as in the test above; the flag overrides that
// and the list opens at row 0.
TEST_F(FreePlayTest, TheNewSongsFlagOpensTheFirstTabAtTheTopOnceWithAToast) {
  Open(Plain(20));
  UnlockAll();
  gs->setSongStatus("s9", 0);
  gs->setNumberAdsOfSong("s9", 3);
  Prefs::SetInt("recent_add_new_songs", 1);
  list->loadListSong(L::ALL_SONGS, true);
  Step();
  EXPECT_FALSE(Prefs::HasKey("recent_add_new_songs"));
  EXPECT_EQ(list->scroller->startCellViewIndex(), 0);
  EXPECT_EQ(toasts, std::vector<std::string>{"New songs update!!!"});
  toasts.clear();
  Prefs::SetInt("recent_add_new_songs", 1);
  // Another tab uses up the flag as well, but shows no toast.
  list->loadListSong(L::FAVOURITE_SONGS, true);
  EXPECT_FALSE(Prefs::HasKey("recent_add_new_songs"));
  EXPECT_TRUE(toasts.empty());
}

TEST_F(FreePlayTest, TheOnlineTabAlwaysWarnsAboutTheNetwork) {
  Open(Plain(2));
  list->loadListSong(L::YOUTUBE_SONGS, true);
  // Opened twice because the warning is not a once-only message: two openings give two toasts.
  list->loadListSong(L::YOUTUBE_SONGS, true);
  EXPECT_EQ(toasts, (std::vector<std::string>(2, "Cần mạng để chơi bài hát trong khu vực này !!!")));
  EXPECT_TRUE(list->listSongs.empty());
  // A tab number that is not known gives an empty list.
  list->loadListSong(42, true);
  EXPECT_TRUE(list->listSongs.empty());
}

// Row objects are reused while scrolling, so their number depends on the view and not on the
// catalogue. Row 900 must therefore be refilled with its own song; it shows 901 because numbers
// start at 1 and there is no hint row.
TEST_F(FreePlayTest, AThousandSongsScrollWithAHandfulOfRowObjects) {
  Open(Plain(1000));
  UnlockAll();
  list->loadListSong(L::ALL_SONGS, false);
  Step();
  list->scroller->JumpToDataIndex(900);
  Step();
  EXPECT_EQ(list->scroller->NumberOfCells(), 1000);
  EXPECT_LT(list->scroller->createdCellCount(), 20);
  SongUI* row = RowAt(900);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->songID, "s900");
  EXPECT_EQ(row->indexTxt->text, "901");
}

// The saved state unlocks a song (a reward, a star count) and tells the list.
TEST_F(FreePlayTest, AnUnlockElsewhereShowsOnTheRowsInView) {
  Open(Plain(3));
  UnlockAll();
  gs->setSongStatus("s1", 0);
  list->loadListSong(L::ALL_SONGS, false);
  Step();
  // Locking s1 puts a hint row before it and moves it from row 1 to row 2, so the row is looked up
  // by song id. Four tries cover three songs and the hint.
  SongUI* row = nullptr;
  for (int i = 0; i < 4 && !row; ++i)
    if (SongUI* r = RowAt(i); r && r->songID == "s1") row = r;
  ASSERT_NE(row, nullptr);
  EXPECT_FALSE(row->playButton->activeSelf());
  gs->UnlockSong("s1");
  // There is no frame step or reload since the unlock: the row already in view has to change
  // within the UnlockSong call.
  EXPECT_TRUE(row->playButton->activeSelf());
}

// The catalogue refresh reads every built-in chart in order; one chart that
// cannot be read leaves the songs as they were, not half replaced.
TEST_F(FreePlayTest, TheSongDataRefreshReadsEveryBuiltInChartOrChangesNothing) {
  if (!Files::Exists(Paths::assetsDir() + "/Level/" + std::string(ListSongController::listSongIds[0]) + ".json"))
    GTEST_SKIP() << "no packaged charts";
  SongData data;
  data.AddSong("Old", "old", "Someone", "old");
  // The refresh replaces the list instead of adding to it, so "old" is gone and the size equals
  // that of listSongIds.
  ASSERT_TRUE(ListSongController::UpdateNewSongData(data));
  ASSERT_EQ(data.listSong.size(), ListSongController::listSongIds.size());
  for (size_t i = 0; i < data.listSong.size(); ++i) {
    const Song& song = *data.listSong[i];
    SCOPED_TRACE(song.id);
    EXPECT_EQ(song.id, ListSongController::listSongIds[i]);
    EXPECT_EQ(song.fileId, song.id);
    // Reads the same chart separately, so the expected name and singer come from the chart and
    // need no copy here.
    LevelData chart{song.id, song.id};
    EXPECT_EQ(song.songName, chart.songName);
    EXPECT_EQ(song.singer, chart.singer);
    EXPECT_FALSE(song.songName.empty());
    EXPECT_FALSE(song.unlock);
  }
  // A downloaded chart that is no chart, half-way down the list.
  ASSERT_TRUE(
      Files::WriteText(Paths::dataDir() + "/" + std::string(ListSongController::listSongIds[5]) + ".json", "{ no"));
  // The broken chart is number 5, so five good ones are read before it. A refresh that replaced
  // songs as it went would already have changed `kept` by then.
  SongData kept;
  kept.AddSong("Old", "old", "Someone", "old");
  EXPECT_FALSE(ListSongController::UpdateNewSongData(kept));
  ASSERT_EQ(kept.listSong.size(), 1u);
  EXPECT_EQ(kept.listSong[0]->id, "old");
  EXPECT_TRUE(Logged("Song data not updated: chart " + std::string(ListSongController::listSongIds[5])));
}

// The ends of the catalogue do not wrap: there is no song after s2 or before s0, and the star
// count of a missing neighbour is 0.
TEST_F(FreePlayTest, LookupsByIdAndNeighbours) {
  Open(Plain(3));
  GameStatic::saveHighScoreStar("s2", 2);
  EXPECT_EQ(list->getSongByID("s1")->id, "s1");
  EXPECT_EQ(list->getSongByID("nope"), nullptr);
  EXPECT_EQ(L::GetSongIndex("s2"), 2);
  EXPECT_EQ(L::GetSongIndex("nope"), -1);
  EXPECT_EQ(list->getNextSong("s1")->id, "s2");
  EXPECT_EQ(list->getNextSong("s2"), nullptr);
  EXPECT_EQ(list->getPreviousSong("s0"), nullptr);
  EXPECT_EQ(list->getStarOfNextSong("s1"), 2);
  EXPECT_EQ(list->getStarOfLastSong("s0"), 0);
  list->unlockAllSong();
  EXPECT_TRUE(gs->isSongUnlock("s0") && gs->isSongUnlock("s2"));
}

}  // namespace
}  // namespace nf::test

namespace nf::test {
namespace {

TEST_F(FreePlayTest, AFreshListOpensAtItsFirstRowAndARestoredOneWhereItWas) {
  Open(Plain(20));
  UnlockAll();
  list->reloadData();
  Step();
  EXPECT_EQ(list->scroller->startCellViewIndex(), 0);
  list->scroller->JumpToDataIndex(1);
  Step();
  // Switching the list off is what saves its first visible row; the next reloadData after it is
  // switched on again uses that value.
  list->gameObject().SetActive(false);
  EXPECT_EQ(list->savedStartIndex, 1);
  list->gameObject().SetActive(true);
  list->reloadData();
  Step();
  // The list comes back one row on from the saved one, and only while that
  // row is on the first screen of the rebuilt list.
  EXPECT_EQ(list->scroller->startCellViewIndex(), 2);
}

}  // namespace
}  // namespace nf::test
