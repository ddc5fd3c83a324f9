/*
 * Checks where UI elements land on the screen: the canvas scale for a given screen size, the
 * rectangles that follow from anchors, offsets, pivots and scales, and the panel that keeps clear
 * of a notch. The scale and anchor formulas are first fed plain numbers, without a real screen of
 * that size. The placement tests then build elements on a canvas and compare their screen
 * rectangles with values worked out by hand. One of them runs on two window shapes, to show that
 * the same canvas units hold on both.
 */
#include <cmath>

#include "UiFixtures.h"
#include "engine/render/Screen.h"

namespace nf::test {
namespace {

class UiLayoutTest : public test::UiTest {};

TEST_F(UiLayoutTest, ScalerFitsWidthOrHeightOrBlendsInLogSpace) {
  auto* scaler = SceneObject::Create("s")->AddComponent<CanvasScaler>();
  // This is 9:16, as 640 * 16 / 9 = 1137.7778, so on a 1080 x 1920 screen width and height give
  // the same scale of 1.6875.
  scaler->referenceResolution = {640, 1137.7778f};
  struct Case {
    // On the 1536 x 2048 tablet the width gives 2.4 and the height 1.8. Half-way in log space is
    // sqrt(2.4 * 1.8) = 2.078, which the tolerance tells apart from the plain mean of 2.1.
    float w, h, match, want;
  } cases[] = {
      {1080, 1920, 0, 1080 / 640.0f},      // 9:16 by width
      {1080, 1920, 1, 1920 / 1137.7778f},  // the same ratio, so the same scale
      {1536, 2048, 0, 1536 / 640.0f},      // tablet by width
      {1536, 2048, 1, 2048 / 1137.7778f},  // tablet by height
      {1536, 2048, 0.5f, std::sqrt((1536 / 640.0f) * (2048 / 1137.7778f))},
      {1080, 2340, 0, 1080 / 640.0f},
      {0, 0, 0, 1},  // no screen yet: unscaled
  };
  for (const Case& c : cases) {
    scaler->matchWidthOrHeight = c.match;
    EXPECT_NEAR(scaler->ScaleFor(c.w, c.h), c.want, 1e-4f) << c.w << "x" << c.h << " match " << c.match;
  }
  // In this mode the screen size and the reference resolution have no say; the same screen gave
  // 1.6875 above.
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
  scaler->scaleFactor = 2;
  EXPECT_FLOAT_EQ(scaler->ScaleFor(1080, 1920), 2);
}

// The same layout on two screens of different shape.
struct ScreenCase {
  int w, h;
  float match;
};

class UiScreens : public UiTest, public ::testing::WithParamInterface<ScreenCase> {
 protected:
  void SetUp() override {
    // The window size has to be in the config before the base SetUp runs, or the screen would come
    // up in the default shape.
    config.windowWidth = GetParam().w;
    config.windowHeight = GetParam().h;
    UiTest::SetUp();
  }
};

TEST_P(UiScreens, AnchorsPlaceElementsInScreenPixels) {
  const ScreenCase& sc = GetParam();
  // Every expected rectangle below is built on this size, so a wrong one ends the test here.
  ASSERT_EQ(Screen::width(), sc.w);
  Canvas* canvas = MakeCanvas(0, sc.match);
  const float W = static_cast<float>(sc.w), H = static_cast<float>(sc.h);
  // The 450 x 800 case fits the width: 450 / 640 = 0.703. The 800 x 600 case fits the height: 600
  // / 1137.7778 = 0.527, which makes the canvas about 1517 units wide.
  const float s = sc.match == 0 ? W / 640 : H / 1137.7778f;
  EXPECT_NEAR(canvas->ScaleFactor(), s, 1e-4f);
  EXPECT_NEAR(canvas->size().x, W / s, 0.01f);
  EXPECT_NEAR(canvas->size().y, H / s, 0.01f);

  SceneObject* root = &canvas->gameObject();
  // The anchor given to Box serves as the pivot too. The top edge is thus 30 units below the
  // screen's top, and with a height of 80 the lower edge is at H - 110 * s.
  Image* topLeft = Box("topLeft", root, {0, 1}, {20, -30}, {200, 80});
  Image* bottomRight = Box("bottomRight", root, {1, 0}, {-10, 10}, {100, 50});
  Image* centre = Box("centre", root, {0.5f, 0.5f}, {0, 0}, {300, 100});
  centre->transform().localScale = {2, 1, 1};
  Image* inset = Cover("inset", root);
  inset->rectTransform().SetOffsetMin({10, 10});
  // The maximum offset is measured from the upper right anchor, so it is negative to move the edge
  // inwards.
  inset->rectTransform().SetOffsetMax({-10, -10});
  // A child hanging from the right edge of the stretched panel, half its height.
  SceneObject* child = CreateUiObject("child", &inset->gameObject());
  RectTransform& c = RectOf(*child);
  c.anchorMin = {1, 0};
  c.anchorMax = {1, 0.5f};
  // The pivot on the right edge makes the 40 units of width reach left, into the panel.
  c.pivot = {1, 0};
  c.sizeDelta = {40, 0};

  struct Expect {
    const char* name;
    const RectTransform* rt;
    Rect want;
  } expects[] = {
      {"topLeft", &topLeft->rectTransform(), {20 * s, H - 110 * s, 200 * s, 80 * s}},
      {"bottomRight", &bottomRight->rectTransform(), {W - 110 * s, 10 * s, 100 * s, 50 * s}},
      {"centre scaled x2 about its pivot",
       &centre->rectTransform(),
       {W / 2 - 300 * s, H / 2 - 50 * s, 600 * s, 100 * s}},
      {"inset", &inset->rectTransform(), {10 * s, 10 * s, W - 20 * s, H - 20 * s}},
      {"child", &c, {W - 10 * s - 40 * s, 10 * s, 40 * s, (H - 20 * s) / 2}},
  };
  for (const Expect& e : expects) ExpectRectNear(e.rt->ScreenRect(), e.want, e.name);
  // Local sizes are canvas units, independent of the screen.
  EXPECT_NEAR(topLeft->rectTransform().size().x, 200, 1e-3f);
  EXPECT_NEAR(inset->rectTransform().size().x, W / s - 20, 0.01f);
  // Local coordinates start at the pivot, here the top left corner at (20 * s, H - 30 * s). A
  // point 50 * s to its right is therefore (50, 0).
  Vec2 local = topLeft->rectTransform().ScreenToLocal({20 * s + 50 * s, H - 30 * s});
  EXPECT_NEAR(local.x, 50, 0.01f);
  EXPECT_NEAR(local.y, 0, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(TwoShapes, UiScreens, ::testing::Values(ScreenCase{450, 800, 0}, ScreenCase{800, 600, 1}),
                         [](const auto& info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, and they must differ, as 450x800 and 800x600 do.
                           return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

TEST_F(UiLayoutTest, OffsetsAndSizeKeepTheAnchors) {
  Canvas* canvas = MakeCanvas();
  SceneObject* o = CreateUiObject("bar", &canvas->gameObject());
  RectTransform& rt = RectOf(*o);
  rt.anchorMin = {0, 0.5f};
  rt.anchorMax = {1, 0.5f};
  rt.pivot = {0.25f, 0.5f};
  rt.SetOffsetMin({5, -20});
  // Setting one corner must leave the other where it was, also with a pivot off the centre. The
  // width is then 640 - 5 - 15 = 620.
  rt.SetOffsetMax({-15, 20});
  EXPECT_NEAR(rt.offsetMin().x, 5, 1e-4f);
  EXPECT_NEAR(rt.offsetMax().x, -15, 1e-4f);
  EXPECT_NEAR(rt.size().x, 640 - 20, 1e-3f);
  EXPECT_NEAR(rt.size().y, 40, 1e-3f);
  // The anchors still span all 640 units, so the width of 100 has to come from a sizeDelta of
  // -540.
  rt.SetSizeWithCurrentAnchors(RectAxis::Horizontal, 100);
  EXPECT_NEAR(rt.size().x, 100, 1e-3f);
  EXPECT_EQ(rt.anchorMax.x, 1);
}

TEST_F(UiLayoutTest, SafeAreaPanelFollowsASimulatedNotch) {
  struct Case {
    Rect safe;
    float w, h;
    Vec2 min, max;
  } cases[] = {
      {{0, 0, 1080, 2340}, 1080, 2340, {0, 0}, {1, 1}},
      {{0, 0, 1080, 2240}, 1080, 2340, {0, 0}, {1, 2240 / 2340.0f}},
      {{30, 20, 1000, 2200}, 1080, 2340, {30 / 1080.0f, 20 / 2340.0f}, {1030 / 1080.0f, 2220 / 2340.0f}},
      {{0, 0, 0, 0}, 0, 0, {0, 0}, {1, 1}},  // no screen: the whole canvas, not a division by zero
  };
  for (const Case& c : cases) {
    Vec2 mn, mx;
    // The anchors are the safe rectangle's corners as fractions of the screen: in the third case
    // the right edge is (30 + 1000) / 1080.
    SafeAreaPanel::AnchorsFor(c.safe, c.w, c.h, mn, mx);
    EXPECT_NEAR(mn.x, c.min.x, 1e-5f);
    EXPECT_NEAR(mn.y, c.min.y, 1e-5f);
    EXPECT_NEAR(mx.x, c.max.x, 1e-5f);
    EXPECT_NEAR(mx.y, c.max.y, 1e-5f);
  }

  Canvas* canvas = MakeCanvas();
  SceneObject* safe = CreateUiObject("SafeArea", &canvas->gameObject());
  RectOf(*safe).Stretch();
  safe->AddComponent<SafeAreaPanel>();
  Image* header = Box("header", safe, {0.5f, 1}, {0, 0}, {100, 50});
  Step();
  EXPECT_NEAR(header->rectTransform().ScreenRect().y + header->rectTransform().ScreenRect().height, 800, 0.5f);
  // Takes 60 pixels from the top and 20 from the bottom of the 800, so the panel runs from 20 to
  // 740. The header's pivot is on its top edge, which follows the panel's top.
  Screen::SimulateNotch(60, 20);
  Step();
  Rect r = header->rectTransform().ScreenRect();
  EXPECT_NEAR(r.y + r.height, 740, 0.5f) << "the header moves below the notch";
  ExpectRectNear(RectOf(*safe).ScreenRect(), {0, 20, 450, 720}, "safe panel");
  Screen::SimulateNotch(0);
  Step();
  ExpectRectNear(RectOf(*safe).ScreenRect(), {0, 0, 450, 800}, "notch removed");
}

}  // namespace
}  // namespace nf::test
