// The rate prompt's steps, its one-in-three offer and the saved "Rated".
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/services/Application.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "foundation/GameConst.h"
#include "services/RatePopup.h"
#include "support/TestEngine.h"

namespace nf::test {
namespace {

// Drives a RatePopup on a bare canvas by invoking its button events directly, then checks the
// texts, visibility, opened addresses and saved rating. Setup runs one step after creating the
// popup and resets the application counters, so each test counts from zero. The label helpers read
// the Text found under each button, which the popup changes from step to step.
class RatePopupTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SceneObject* canvas = CreateUiObject("canvas", nullptr);
    canvas->AddComponent<Canvas>();
    popup = RatePopup::Create(*canvas);
    Step();
    Application::ResetCounters();
  }
  std::string YesLabel() { return popup->btnYes->GetComponentInChildren<Text>()->text; }
  std::string NoLabel() { return popup->btnNo->GetComponentInChildren<Text>()->text; }

  RatePopup* popup = nullptr;
};

TEST_F(RatePopupTest, StartsOnTheFirstQuestionHidden) {
  EXPECT_FALSE(popup->isShow());
  EXPECT_EQ(popup->status->text, RatePopup::enjoy);
  EXPECT_EQ(YesLabel(), "Có chứ <3");
  EXPECT_EQ(NoLabel(), "Ghét vãi");
}

TEST_F(RatePopupTest, EachStepReplacesTheHandlers) {
  popup->showPopup();
  popup->btnYes->onClick.Invoke();  // "Có chứ <3": the review request, not the store yet
  EXPECT_EQ(Application::openUrlCount(), 0);
  EXPECT_EQ(popup->status->text, RatePopup::like);
  EXPECT_EQ(YesLabel(), "Ngay và luôn");
  EXPECT_EQ(NoLabel(), "Biến !!!");
  Step(30);  // shown again after 0.2 s
  EXPECT_TRUE(popup->isShow());
  popup->btnNo->onClick.Invoke();  // remind later: hidden, nothing saved
  EXPECT_FALSE(popup->isShow());
  EXPECT_FALSE(Prefs::HasKey(RatePopup::kRatedKey));
  EXPECT_EQ(popup->status->text, RatePopup::like);  // not the first question's "Ghét vãi" handler
  // Called directly, because the first question's "no" button was already replaced by the step
  // before.
  popup->showUnlike();
  EXPECT_EQ(YesLabel(), "Ok, sure");
  EXPECT_EQ(NoLabel(), "No, thanks");
  EXPECT_EQ(popup->status->text, RatePopup::dont_like);
}

TEST_F(RatePopupTest, RatingOpensTheStorePageOnceAndIsRemembered) {
  popup->ShowLike();
  Step(30);
  popup->btnYes->onClick.Invoke();
  EXPECT_FALSE(popup->isShow());
  // Comparing the whole list proves both the address and that nothing else was opened.
  EXPECT_EQ(Application::openedUrls(), std::vector<std::string>{GameConst::StorePageUrl});
  EXPECT_EQ(Prefs::GetInt(RatePopup::kRatedKey), 1);
}

// Only a saved 1 counts as rated: the row with 2 must still log "False" and still be offered.
TEST_F(RatePopupTest, RandomShowOffersOneTimeInThreeUntilRated) {
  struct Case {
    int rated;
    const char* line;
    bool offered;
  };
  for (const Case& c :
       {Case{0, " Is rate False", true}, Case{2, " Is rate False", true}, Case{1, " Is rate True", false}}) {
    SCOPED_TRACE(c.rated);
    Prefs::SetInt(RatePopup::kRatedKey, c.rated);
    // The fixed seed restarts the random sequence for each row.
    Random::Seed(7);
    Log::ClearCaptured();
    int shown = 0;
    for (int i = 0; i < 300; ++i) {
      // Hidden first, so that a popup left open by the last round is not counted again.
      popup->hidePopup();
      popup->RandomShow();
      shown += popup->isShow();
    }
    EXPECT_TRUE(Log::Contains(c.line));
    if (c.offered) {
      // One in three of 300 rounds is 100 expected, with a standard deviation of about 8, so the
      // bounds 60 and 140 lie nearly five deviations away.
      EXPECT_GT(shown, 60);
      EXPECT_LT(shown, 140);
    } else {
      EXPECT_EQ(shown, 0);
    }
  }
}

}  // namespace
}  // namespace nf::test
