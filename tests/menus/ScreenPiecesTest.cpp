// The small pieces the screens carry: the menus' press feedback, the
// records on the song rows and the unlock card, the unlock card's entrance.
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/services/Application.h"
#include "engine/services/Haptics.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "foundation/PlayerSettings.h"
#include "menus/FreePlayFixture.h"
#include "menus/HomeController.h"
#include "services/BannerAds.h"
#include "ui/ButtonController.h"
#include "ui/CustomSelectOptionUI.h"
#include "ui/MovingLopUI.h"
#include "ui/ShowAnimation.h"
#include "ui/SongDiscAvatar.h"

namespace nf::test {
namespace {

class ScreenPiecesTest : public FreePlayTest {
 protected:
  // Gives null when no button has the name. Several tests invoke onClick straight on the result,
  // so they need the button to be there.
  static Button* Find(const std::string& name) {
    for (Button* b : Component::FindObjectsOfType<Button>())
      if (b->gameObject().name == name) return b;
    return nullptr;
  }
};

TEST_F(ScreenPiecesTest, MenuButtonsClickAndPulseOnlyWhileVibrationIsOn) {
  for (bool vibration : {true, false}) {
    SCOPED_TRACE(vibration ? "vibration on" : "vibration off");
    PlayerSettings::SetVibration(vibration);
    MakeWorld(Plain(2));
    HomeController::BuildScene();
    Step(2);
    Button* settings = Find("btnSettings");
    ASSERT_NE(settings, nullptr);
    EXPECT_NE(settings->GetComponent<ButtonController>(), nullptr);
    // Cleared after Home is built and before the press, so the log and the counter hold this press
    // alone and not the pass before.
    Log::ClearCaptured();
    Haptics::ResetCounters();
    settings->onClick.Invoke();
    // The sound is expected in both passes; the pulse and its log line follow the vibration
    // setting.
    EXPECT_TRUE(Logged("Button click sound clickText"));
    EXPECT_EQ(Haptics::Count(HapticType::Medium), vibration ? 1 : 0);
    EXPECT_EQ(Logged("Haptics: Medium"), vibration);
    // Takes this pass's Home away, so the next Find cannot return the old settings button.
    SceneManager::LoadScene("Empty");
    Step(2);
  }
}

TEST_F(ScreenPiecesTest, RowsAndTheUnlockCardShowTheSingersRecord) {
  Open({{"kato_one", 1}, {"mira_two", 1}, {"nobody", 1}});
  UnlockAll();  // no hint row between the songs
  // The rows are built again after the unlock. With no hint row in between, row 0 is the first
  // song, row 1 the second and row 2 the third.
  list->reloadData();
  Step();
  ASSERT_NE(SongDiscAvatar::ins(), nullptr) << "the screen has no records";
  // kato_one leads to the kato record and mira_two to mira, while nobody matches neither singer
  // and gets pip.
  struct Case {
    int row;
    const char* disc;
  } cases[] = {{0, "kato"}, {1, "mira"}, {2, "pip"}};
  for (const Case& c : cases) {
    SongUI* row = RowAt(c.row);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->avatar);
    ASSERT_NE(row->avatar->sprite, nullptr) << c.row;
    EXPECT_EQ(row->avatar->sprite->name, c.disc) << c.row;
    EXPECT_TRUE(row->avatar->isActiveAndEnabled());
  }
  // The card is filled apart from the rows, so it is checked by itself and must give mira_two the
  // same record as its row.
  fp->unlockSongList = {"mira_two"};
  fp->checkAndShowUnlockSong();
  ASSERT_TRUE(fp->unlockSongUI->avatar && fp->unlockSongUI->avatar->sprite);
  EXPECT_EQ(fp->unlockSongUI->avatar->sprite->name, "mira");
}

// Home's full-screen promotion: shown over everything when the list has a
// record for it, its link opened on a tap, closed by its control, and shown
// once a run however often Home comes back.
TEST_F(ScreenPiecesTest, HomeShowsItsFullScreenPromotionOnceARun) {
  // The once-a-run mark lives outside the scene. It is reset here so an earlier test cannot hide
  // the promotion, and again at the end for later ones.
  BannerAds::ResetRun();
  Application::ResetCounters();
  BannerData promo;
  promo.gameId = "Android";
  promo.adsId = BannerAds::kHomeFullscreen;
  promo.text = "A new game from us";
  promo.url = "https://example.org/new-game";
  BannerAds::listBanner = std::vector<BannerData>{promo};
  MakeWorld(Plain(2));
  for (int visit = 0; visit < 2; ++visit) {
    SCOPED_TRACE(visit);
    HomeController::BuildScene();
    Step(3);
    SceneObject* shown = nullptr;
    // Picked by id, since Home may hold other advert slots as well.
    for (BannerAds* slot : Component::FindObjectsOfType<BannerAds>())
      if (slot->id == BannerAds::kHomeFullscreen) shown = slot->gShow.get();
    ASSERT_NE(shown, nullptr) << "Home has no full-screen slot";
    // The slot must still exist on the second visit but stay hidden, and there is then nothing to
    // tap or close.
    if (visit == 1) {
      EXPECT_FALSE(shown->activeInHierarchy()) << "shown twice in one run";
      break;
    }
    ASSERT_TRUE(shown->activeInHierarchy());
    EXPECT_EQ(shown->GetComponentInChildren<Text>()->text, promo.text);
    Find("homePromotionCard")->onClick.Invoke();
    // Comparing the whole list also proves that one tap opened the link once.
    EXPECT_EQ(Application::openedUrls(), std::vector<std::string>{promo.url});
    Find("btnClosePromotion")->onClick.Invoke();
    EXPECT_FALSE(shown->activeInHierarchy());
    SceneManager::LoadScene("Empty");
    Step(2);
  }
  BannerAds::ResetRun();
}

// Home's tips show one at a time and turn round at the ends; the notes
// behind the title drift.
TEST_F(ScreenPiecesTest, HomesTipsTurnRoundAndItsNotesDrift) {
  MakeWorld(Plain(2));
  HomeController::BuildScene();
  Step(2);
  CustomSelectOptionUI* tips = Component::FindObjectOfType<CustomSelectOptionUI>();
  ASSERT_NE(tips, nullptr);
  ASSERT_EQ(tips->optionCount, 3);
  // Collects every option that is on, so comparing with a single index also proves that the others
  // are off.
  auto shown = [&] {
    std::vector<int> on;
    for (int i = 0; i < tips->optionCount; ++i)
      if (tips->optionObjs[static_cast<size_t>(i)]->activeSelf()) on.push_back(i);
    return on;
  };
  EXPECT_EQ(shown(), std::vector<int>{0});
  // With three tips the steps go 0 back to 2, then forward to 0 and on to 1, which crosses the
  // ends in both directions.
  Find("btnPrevTip")->onClick.Invoke();
  EXPECT_EQ(shown(), std::vector<int>{2});
  Find("btnNextTip")->onClick.Invoke();
  Find("btnNextTip")->onClick.Invoke();
  EXPECT_EQ(shown(), std::vector<int>{1});
  EXPECT_TRUE(Logged("Button click sound clickText")) << "the arrows lost their click";
  auto notes = Component::FindObjectsOfType<MovingLopUI>();
  ASSERT_EQ(notes.size(), 2u);
  float before = RectOf(notes[0]->gameObject()).anchoredPosition.x;
  Step(60);
  // Asks for movement and nothing about its direction or speed, so the drift can be tuned freely.
  EXPECT_NE(RectOf(notes[0]->gameObject()).anchoredPosition.x, before);
}

// The card grows into view each time it shows, from nothing.
TEST_F(ScreenPiecesTest, TheUnlockCardGrowsInEachTimeItShows) {
  Open(Plain(3));
  SceneObject* screen = fp->unlockSongScreen.get();
  ASSERT_NE(screen->GetComponent<ShowAnimation>(), nullptr);
  for (const char* id : {"s1", "s2"}) {
    SCOPED_TRACE(id);
    fp->unlockSongList = {id};
    fp->checkAndShowUnlockSong();
    Step();
    // One frame in, the card is still under half size; 40 more frames, about 0.67 s, bring it to
    // full size. In the second round this also proves that the growth starts over and does not
    // stay at 1.
    EXPECT_LT(screen->transform().localScale.x, 0.5f);
    Step(40);
    EXPECT_NEAR(screen->transform().localScale.x, 1, 1e-3);
    // Hidden so that the next round is a fresh showing and not a change to a card already in view.
    fp->hideUnlockSongScreen();
  }
}

}  // namespace
}  // namespace nf::test
