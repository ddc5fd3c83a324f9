// The free-play screen: tabs and their headers, and the unlock-card queue.
#include "engine/core/Time.h"
#include "menus/FreePlayFixture.h"
#include "menus/TabHeader.h"

namespace nf::test {
namespace {

using L = ListSongController;

class FreePlayScreenTest : public FreePlayTest {
 protected:
  std::vector<bool> Headers() const {
    return {fp->tabAllSongs->active, fp->tabFavoriteSongs->active, fp->tabYoutubeSongs->active,
            fp->tabNewsSongs->active};
  }
};

TEST_F(FreePlayScreenTest, OpensOnTheAllSongsTabAndHidesTheLoadingScreen) {
  Open(Plain(4));
  EXPECT_EQ(fp->selectedTab, L::ALL_SONGS);
  EXPECT_EQ(list->currentTab, L::ALL_SONGS);
  EXPECT_EQ(list->listSongs.size(), 5u);  // every song locked: the hint row stands before the second
  EXPECT_EQ(list->hintIndex, 1);
}

TEST_F(FreePlayScreenTest, EachTabSetsItsHeadersAndBuildsItsList) {
  struct Case {
    int tab;
    std::vector<bool> headers;  // all, favourite, online, new
    int builtTab;
  };
  const Case cases[] = {
      {L::FAVOURITE_SONGS, {false, true, false, false}, L::FAVOURITE_SONGS},
      {L::YOUTUBE_SONGS, {false, false, true, false}, L::YOUTUBE_SONGS},
      {L::NEWS_SONGS, {false, false, false, true}, L::NEWS_SONGS},
      {L::SEARCH_SONGS, {false, false, false, true}, L::NEWS_SONGS},  // no headers, no build
      {L::ALL_SONGS, {false, false, false, true}, L::ALL_SONGS},      // no headers
  };
  Open(Plain(4));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    fp->selectListSong(c.tab);
    EXPECT_EQ(Headers(), c.headers);
    EXPECT_EQ(list->currentTab, c.builtTab);
  }
}

TEST_F(FreePlayScreenTest, TheSameTabPressedTwiceBuildsOnce) {
  Open(Plain(4));
  fp->selectListSong(L::YOUTUBE_SONGS);
  fp->selectListSong(L::YOUTUBE_SONGS);
  EXPECT_EQ(toasts.size(), 1u);  // the online tab warns on every build
}

// A search leaves the tab selected: pressing it again must bring its rows back.
TEST_F(FreePlayScreenTest, ATabPressedAfterASearchShowsItsRowsAgain) {
  Open(Plain(4));
  Name("s2", "Mưa Đêm Hà Nội", "Linh");
  Type("mua");
  EXPECT_EQ(Rows(), std::vector<std::string>{"s2"});
  fp->selectListSong(L::ALL_SONGS);
  EXPECT_EQ(Rows().size(), 5u);
  EXPECT_EQ(list->searchInputField->text(), "");
}

TEST_F(FreePlayScreenTest, QueuedSongsShowOneCardAtATimeAndUnknownIdsAreDropped) {
  Open(Plain(4));
  fp->unlockSongList = {"nope", "s1", "s3"};
  fp->checkAndShowUnlockSong();
  EXPECT_TRUE(fp->unlockSongScreen->activeSelf());
  EXPECT_EQ(fp->unlockSongUI->songID, "s1");
  Step(40);
  EXPECT_NEAR(fp->unlockSongScreen->transform().localScale.x, 1, 1e-3);
  fp->hideUnlockSongScreen();
  EXPECT_EQ(fp->unlockSongID, "s3");
  EXPECT_EQ(fp->unlockSongUI->songNameTxt->text, "Song s3");
  fp->hideUnlockSongScreen();
  EXPECT_FALSE(fp->unlockSongScreen->activeSelf());
  EXPECT_EQ(fp->unlockSongID, "");
}

// A shown id that names no song would keep the screen, and the queue behind
// it, stuck for good.
TEST_F(FreePlayScreenTest, AnUnknownCurrentIdIsClearedAndTheQueueGoesOn) {
  Open(Plain(4));
  fp->unlockSongID = "nope";
  fp->unlockSongList = {"s2"};
  fp->checkAndShowUnlockSong();
  EXPECT_EQ(fp->unlockSongID, "s2");
  EXPECT_TRUE(fp->unlockSongScreen->activeSelf());
}

}  // namespace
}  // namespace nf::test

namespace nf::test {
namespace {

TEST_F(FreePlayScreenTest, TheAllSongsButtonLightsItsOwnHeader) {
  Open(Plain(4));
  fp->selectListSong(ListSongController::NEWS_SONGS);
  Button* all = fp->tabAllSongs->GetComponent<Button>();
  all->onClick.Invoke();
  EXPECT_EQ(list->currentTab, ListSongController::ALL_SONGS);
  EXPECT_TRUE(fp->tabAllSongs->active);
  EXPECT_FALSE(fp->tabNewsSongs->active);
}

}  // namespace
}  // namespace nf::test
