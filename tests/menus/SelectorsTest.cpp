// Tab headers, the difficulty chooser and the singer-swap chooser.
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "foundation/GameConst.h"
#include "foundation/PlayCounter.h"
#include "foundation/Song.h"
#include "menus/MenusFixture.h"
#include "menus/SelectMode.h"
#include "menus/SwapCharacterSelect.h"
#include "menus/TabController.h"
#include "menus/TabHeader.h"

namespace nf::test {
namespace {

// Plain pointers into the scene, which owns the objects. The text is null when the header was made
// without one.
struct HeaderParts {
  TabHeader* header;
  SceneObject* on;
  SceneObject* off;
  Text* text;
};

// Builds a header by hand with one object for the active look and one for the inactive look. A
// null parent makes a header outside any group.
HeaderParts MakeHeader(SceneObject* parent, const std::string& name, bool withText = true) {
  SceneObject* o = SceneObject::Create(name, parent);
  auto* h = o->AddComponent<TabHeader>();
  SceneObject* on = SceneObject::Create("on", o);
  SceneObject* off = SceneObject::Create("off", o);
  h->listObjActive.emplace_back(on);
  h->objInActive = off;
  Text* t = nullptr;
  if (withText) {
    t = SceneObject::Create("label", o)->AddComponent<Text>();
    h->text = t;
  }
  return {h, on, off, t};
}

class TabHeaderTest : public EngineTest {};

// Switched before anything has started, as the free-play screen does on its
// first frame: the group is found on demand.
TEST_F(TabHeaderTest, ActivatingAHeaderTurnsItsSiblingsOffEvenBeforeTheyStarted) {
  SceneObject* group = SceneObject::Create("tabs");
  group->AddComponent<TabController>();
  HeaderParts a = MakeHeader(group, "a"), b = MakeHeader(group, "b"), c = MakeHeader(group, "c");
  // The second header goes on first, so the next line has a sibling that really needs turning off.
  // There is no Step in between, so nothing has been started yet.
  b.header->setActive(true);
  a.header->setActive(true);
  EXPECT_TRUE(a.header->active);
  EXPECT_FALSE(b.header->active);
  EXPECT_FALSE(c.header->active);
  EXPECT_TRUE(a.on->activeSelf());
  EXPECT_FALSE(a.off->activeSelf());
  EXPECT_FALSE(b.on->activeSelf());
  EXPECT_TRUE(b.off->activeSelf());
  // One colour channel is enough to tell the two looks apart: the active label takes the main
  // colour and the inactive one has full red.
  EXPECT_EQ(a.text->color.r, GameConst::MainColor.r);
  EXPECT_EQ(b.text->color.r, 1.f);
}

TEST_F(TabHeaderTest, AnActiveHeaderTurnedOnAgainLeavesItsSiblingsAlone) {
  SceneObject* group = SceneObject::Create("tabs");
  group->AddComponent<TabController>();
  HeaderParts a = MakeHeader(group, "a"), b = MakeHeader(group, "b");
  a.header->setActive(true);
  b.header->active = true;  // set by hand: only a real activation clears the others
  a.header->setActive(true);
  EXPECT_TRUE(b.header->active);
}

TEST_F(TabHeaderTest, AHeaderWithoutControllerOrTextSwitchesOnlyItself) {
  HeaderParts lone = MakeHeader(nullptr, "fav", false);
  HeaderParts other = MakeHeader(nullptr, "other", false);
  // These two share no group, so turning on the second must leave this one on. Having no label
  // must not matter either.
  other.header->setActive(true);
  lone.header->setActive(true);
  EXPECT_TRUE(other.header->active);
  EXPECT_TRUE(lone.on->activeSelf());
  lone.header->setActive(false);
  EXPECT_FALSE(lone.on->activeSelf());
  EXPECT_TRUE(lone.off->activeSelf());
}

class SelectModeTest : public MenusTest {
 protected:
  SelectMode* MakeSelector() {
    SceneObject* o = SceneObject::Create("selectMode");
    auto* m = o->AddComponent<SelectMode>();
    // The order of the marks matters: the mark at an index stands for the difficulty with that
    // number, which is how the wrap test compares them.
    for (int i = 0; i < 3; ++i) m->listDifficultMode.emplace_back(SceneObject::Create("mark", o));
    return m;
  }
};

TEST_F(SelectModeTest, ArrowsWrapRoundAndShowOneMark) {
  using D = LevelController::DifficultMode;
  struct Case {
    D from;
    bool next;
    D to;
  };
  // The first two rows cross the ends: hard is 2 and goes on to 0, easy is 0 and goes back to 2.
  // The other two are ordinary steps through normal.
  const Case cases[] = {
      {D::hard, true, D::easy}, {D::easy, false, D::hard}, {D::easy, true, D::normal}, {D::normal, false, D::easy}};
  SelectMode* m = MakeSelector();
  for (const Case& c : cases) {
    m->SetMode(c.from);
    if (c.next)
      m->NextMode();
    else
      m->PreviousMode();
    EXPECT_EQ(m->currentDifficultMode, c.to);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(m->listDifficultMode[i]->activeSelf(), i == static_cast<int>(c.to));
  }
}

TEST_F(SelectModeTest, StartsFromTheLevelControlAndEveryPressAsksForABreak) {
  MakeWorld(Plain(2));
  // Set before the selector exists, because it takes its first choice from here when it starts, on
  // the Step below.
  lc->gameDifficultMode = LevelController::DifficultMode::hard;
  primarySettings[AdKind::Interstitial] = SimAdOutcome::Earn;
  AdsManager* ads = Make();
  SelectMode* m = MakeSelector();
  Step();
  EXPECT_EQ(m->currentDifficultMode, LevelController::DifficultMode::hard);
  // Just after start-up the manager's own spacing refuses the break; the choice still changes.
  m->NextMode();
  Step(3);
  EXPECT_EQ(m->currentDifficultMode, LevelController::DifficultMode::easy);
  EXPECT_EQ(primary->shownCount(AdKind::Interstitial), 0);
  // With the spacing passed the same press brings one break.
  ads->lastAdTime = ads->lastRewardTime = -1e9;
  m->PreviousMode();
  Step(3);
  EXPECT_EQ(m->currentDifficultMode, LevelController::DifficultMode::hard);
  // Exactly one: the break refused earlier is dropped, not saved up and shown now.
  EXPECT_EQ(primary->shownCount(AdKind::Interstitial), 1);
}

class SwapSelectTest : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    // In the tests below the first two songs start with the second singer free, the last two with
    // the singer locked.
    MakeWorld({{"tutorial", 0}, {"mira_first-light", 0}, {"other", 1}, {"another", 1}});
    Make();
    SceneObject* o = SceneObject::Create("swap");
    swap = o->AddComponent<SwapCharacterSelect>();
    swap->char1Image = SceneObject::Create("c1", o)->AddComponent<Image>();
    swap->char2Image = SceneObject::Create("c2", o)->AddComponent<Image>();
    swap->gSelect1 = SceneObject::Create("s1", o);
    swap->gSelect2 = SceneObject::Create("s2", o);
    swap->gLockChar2 = SceneObject::Create("lock", o);
  }
  // Inside this fixture the method hides the type of the same name, so songs are declared as
  // SongPtr.
  SongPtr Song(const std::string& id) { return lc->GetSong(id); }
  // Runs one rewarded advert from request to end for the song last given to Init, which must still
  // be locked. The outcome is set before the request, three frames let the advert load, and
  // SelectChar2 then starts it; two seconds are enough for it to close and report back.
  void WatchAdvert(SimAdOutcome outcome) {
    primary->settings[AdKind::Rewarded] = outcome;
    AdsManager::ins->RequestRewardedVideo();
    Step(3);
    swap->SelectChar2();
    StepSeconds(2);
  }
  SwapCharacterSelect* swap = nullptr;
};

TEST_F(SwapSelectTest, SongsOpenFromTheStartSwapWithoutAnAdvert) {
  for (const char* id : {"tutorial", "mira_first-light"}) {
    SCOPED_TRACE(id);
    swap->Init(Song(id));
    EXPECT_FALSE(swap->gLockChar2->activeSelf());
    // Full colour marks a free singer; a locked one is drawn with the colour at 0, as a dark
    // shape.
    EXPECT_EQ(swap->char2Image->color.r, 1.f);
    swap->SelectChar2();
    EXPECT_TRUE(swap->isSwapCharacter);
    EXPECT_TRUE(swap->gSelect2->activeSelf());
    EXPECT_FALSE(swap->gSelect1->activeSelf());
  }
  EXPECT_EQ(primary->shownCount(AdKind::Rewarded), 0);
}

TEST_F(SwapSelectTest, ACompletedAdvertUnlocksThatSongOnly) {
  swap->Init(Song("other"));
  EXPECT_TRUE(swap->gLockChar2->activeSelf());
  EXPECT_EQ(swap->char2Image->color.r, 0.f);
  WatchAdvert(SimAdOutcome::Earn);
  EXPECT_TRUE(swap->isSwapCharacter);
  EXPECT_FALSE(swap->gLockChar2->activeSelf());
  // The unlock is stored under a key that ends in the song's id, so it belongs to one song and not
  // to the singer.
  EXPECT_EQ(Prefs::GetInt("IsUnlockChar2other"), 1);
  EXPECT_EQ(Designed("SwapCharacter:Unlock:other"), 1);
  // Refilling with another locked song must bring the lock back and drop the choice just earned.
  swap->Init(Song("another"));
  EXPECT_TRUE(swap->gLockChar2->activeSelf());
  EXPECT_FALSE(swap->isSwapCharacter);
}

TEST_F(SwapSelectTest, AFailedOrSkippedAdvertKeepsTheFirstSingerAndTheLock) {
  struct Case {
    SimAdOutcome outcome;
    const char* toast;
  };
  const Case cases[] = {{SimAdOutcome::Fail, "No ads! Please try again later!"},
                        {SimAdOutcome::Skip, "You skip ads! Finish ads to unlock character!"}};
  for (const Case& c : cases) {
    // The whole list of toasts is compared below, so the message of the row before has to go
    // first.
    toasts.clear();
    swap->Init(Song("other"));
    WatchAdvert(c.outcome);
    EXPECT_FALSE(swap->isSwapCharacter);
    EXPECT_TRUE(swap->gSelect1->activeSelf());
    EXPECT_TRUE(swap->gLockChar2->activeSelf());
    EXPECT_EQ(toasts, std::vector<std::string>{c.toast});
  }
  // Checked after both rows: neither a failed nor a skipped advert may store an unlock.
  EXPECT_EQ(Prefs::GetInt("IsUnlockChar2other"), 0);
}

// The row was handed another song while the advert ran: the unlock is the
// asked song's, and the row's new song keeps its own lock and choice.
TEST_F(SwapSelectTest, ARowRefilledDuringTheAdvertUnlocksTheSongAskedFor) {
  primary->settings[AdKind::Rewarded] = SimAdOutcome::Earn;
  swap->Init(Song("other"));
  // Started directly and not through WatchAdvert, which would run the advert to its end before the
  // row could be refilled.
  swap->SelectChar2();
  swap->Init(Song("another"));
  StepSeconds(2);
  // The advert's result has to remember the song it was asked for; reading the row's current song
  // at the end would unlock the wrong one.
  EXPECT_EQ(Prefs::GetInt("IsUnlockChar2other"), 1);
  EXPECT_EQ(Prefs::GetInt("IsUnlockChar2another"), 0);
  EXPECT_FALSE(swap->isSwapCharacter);
  EXPECT_TRUE(swap->gLockChar2->activeSelf());
}

TEST_F(SwapSelectTest, RefillingResetsTheChoiceAndClearsAMissingIcon) {
  // The sprite has no texture: its size of 100 by 200 is what this test needs.
  auto tex = std::shared_ptr<Texture>();
  auto icon = Sprite::Create(tex, {0, 0, 100, 200});
  Song("tutorial")->opCharacterIcon = icon;
  // The image starts square, so a height of 200 after Init must come from the shape of the icon.
  swap->char2Image->rectTransform().sizeDelta = {100, 100};
  swap->Init(Song("tutorial"));
  EXPECT_EQ(swap->char2Image->sprite, icon);
  EXPECT_FLOAT_EQ(swap->char2Image->rectTransform().sizeDelta.y, 200);
  swap->SelectChar2();
  // This song has no icon. The image must be emptied and switched off, or the row would go on
  // showing the singer of the song before.
  swap->Init(Song("mira_first-light"));
  EXPECT_FALSE(swap->isSwapCharacter);
  EXPECT_EQ(swap->char2Image->sprite, nullptr);
  EXPECT_FALSE(swap->char2Image->enabled());
}

}  // namespace
}  // namespace nf::test
