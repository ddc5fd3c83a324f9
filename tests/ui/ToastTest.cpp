/*
 * Shows toasts in a scene built for them and follows their height, stacking order, size and
 * completion callbacks over time. The fixture registers a scene with a holder and one without,
 * loads the first and keeps the manager pointer, which the scene-switch test goes on using after
 * later loads. Toasts in use are read straight from the manager's pool, oldest first, so a test
 * can hold on to an object after it has been handed back.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "support/TestEngine.h"
#include "ui/Toast.h"
#include "ui/ToastHolder.h"
#include "ui/ToastManager.h"

namespace nf {
namespace {

void BuildToastScene() {
  SceneObject* canvas = SceneObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  ToastHolder::Create(*canvas);
}

class ToastTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SceneManager::Register("Toasts", BuildToastScene);
    SceneManager::Register("Bare", [] {});
    SceneManager::LoadScene("Toasts");
    Step();
    toasts = ToastManager::Instance();
    ASSERT_NE(toasts, nullptr);
  }
  void TearDown() override {
    SceneManager::ClearRegistry();
    EngineTest::TearDown();
  }
  static float Y(SceneObject* o) { return RectOf(*o).anchoredPosition.y; }
  // at() throws when fewer toasts are in use than a test expects.
  SceneObject* Used(size_t i) { return toasts->pool.usedObjects.at(i).get(); }
  ToastManager* toasts = nullptr;
};

TEST_F(ToastTest, TwoToastsHalfASecondApartRiseAndVanishInTurn) {
  int done = 0;
  toasts->showToast("Unlock song success!", false, [&done] { ++done; });
  SceneObject* first = Used(0);
  EXPECT_FLOAT_EQ(Y(first), -400);
  Step(30);
  // The callbacks add 1 and 10, so the total tells which toast has finished: 1 after the first, 11
  // after both.
  toasts->showToast("Cần mạng để chơi bài hát trong khu vực này !!!", true, [&done] { done += 10; });
  ASSERT_EQ(toasts->pool.usedObjects.size(), 2u);
  SceneObject* second = Used(1);
  EXPECT_NE(first, second);
  EXPECT_FLOAT_EQ(Y(second), -400);
  EXPECT_GT(second->transform().GetSiblingIndex(), first->transform().GetSiblingIndex());  // newest in front
  EXPECT_GT(Y(first), -400);
  // 30 + 121 = 151 frames, one past 2.5 s for the first toast; the second is then 121 frames old
  // and needs the next 30.
  Step(121);  // 2.5 s after the first
  EXPECT_FALSE(first->activeSelf());
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(second->activeSelf());
  EXPECT_NEAR(Y(second), -350, 3);
  Step(30);
  EXPECT_FALSE(second->activeSelf());
  EXPECT_EQ(done, 11);
  EXPECT_TRUE(toasts->pool.usedObjects.empty());
  // A later toast reuses the first object handed back.
  toasts->showToast("again");
  EXPECT_EQ(Used(0), first);
  EXPECT_FLOAT_EQ(Y(first), -400);
}

TEST_F(ToastTest, BackgroundIsTenUnitsLargerThanTheText) {
  for (std::string message : {"Xoá khỏi yêu thích!", "No ads or internet avaiable now! Please try later!"}) {
    SCOPED_TRACE(message);
    toasts->showToast(message);
    SceneObject* o = toasts->pool.usedObjects.back().get();
    // The background is fitted to the measured text some frames after showing, so sizes are read
    // later. The ten units are the total, not per side.
    Step(3);
    Toast* t = o->GetComponent<Toast>();
    Vec2 text = RectOf(t->text->gameObject()).sizeDelta;
    Vec2 bg = RectOf(*o).sizeDelta;
    EXPECT_GT(text.x, 0);
    EXPECT_FLOAT_EQ(bg.x, text.x + 10);
    EXPECT_FLOAT_EQ(bg.y, text.y + 10);
    EXPECT_EQ(t->text->text, message);
  }
}

TEST_F(ToastTest, SceneSwitchMidRiseDropsTheToastsSafely) {
  int done = 0;
  toasts->showToast("first", false, [&done] { ++done; });
  Step();  // the fit is still pending
  SceneManager::LoadScene("Bare");
  Step(200);
  EXPECT_EQ(done, 0);  // destroyed with the holder: never completes
  Log::ClearCaptured();
  toasts->showToast("nobody sees this", false, [&done] { ++done; });
  EXPECT_TRUE(Log::Contains("Can not find toast holder. Please add one", LogLevel::Error));
  SceneManager::LoadScene("Toasts");
  Step();
  toasts->showToast("back");
  Step(160);
  EXPECT_EQ(done, 0);
  EXPECT_TRUE(toasts->pool.usedObjects.empty());
}

}  // namespace
}  // namespace nf
