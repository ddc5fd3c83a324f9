/*
 * Draws interface elements through the engine and checks the pixels of the captured frame, along
 * with some layout values that need no drawing. A test changes an element, steps the engine and
 * only then makes a Frame, because a Frame captures the screen as it is constructed. Samples are
 * taken relative to an element's screen centre or rectangle. Where nothing should be drawn, most
 * are compared with the pixel at (2, 2), which has to stay clear of every element.
 */
#include "UiFixtures.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/tween/Tween.h"

namespace nf::test {
namespace {

class UiDrawTest : public test::UiTest {};

const Color kRed{1, 0, 0, 1};

// A 200x200 image centred on a 1:1 canvas; the screen's corner shows the background.
Image* CentredImage(Canvas* canvas) {
  // Replaces the scaling that MakeCanvas sets up, so that one canvas unit is one pixel and sample
  // offsets can be given in the image's own units.
  canvas->GetComponent<CanvasScaler>()->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
  return UiTest::Box("img", &canvas->gameObject(), {0.5f, 0.5f}, {}, {200, 200}, kRed);
}

TEST_F(UiDrawTest, FillAmountShowsTheRightShareOfTheImage) {
  Image* img = CentredImage(MakeCanvas());
  // A plain white sprite leaves the tint unchanged, so filled pixels come out as kRed.
  img->sprite = Sprites::FromTexture(Texture::Generate(8, 8, [](int, int) { return Color::white(); }));
  // Sample points as offsets from the image's centre (it spans -100..100).
  struct Case {
    const char* name;
    Image::FillMethod method;
    // Read according to the method: a side for horizontal and vertical fills, an Origin360 value
    // for radial ones.
    int origin;
    float amount;
    bool clockwise;
    // A quarter of 200 units is 50, so a fill from the left covers -100 to -50: -90 is in and -40
    // is out. A clockwise quarter from the top covers the upper right; three quarters from the
    // bottom go round by the left and leave only the lower right empty.
    std::vector<std::pair<Vec2, bool>> samples;  // point, filled
  } cases[] = {
      {"left quarter",
       Image::FillMethod::Horizontal,
       Image::Left,
       0.25f,
       true,
       {{{-90, 0}, true}, {{-40, 0}, false}, {{50, 0}, false}}},
      {"right quarter",
       Image::FillMethod::Horizontal,
       Image::Right,
       0.25f,
       true,
       {{{90, 0}, true}, {{40, 0}, false}, {{-90, 0}, false}}},
      {"bottom half", Image::FillMethod::Vertical, Image::Bottom, 0.5f, true, {{{0, -50}, true}, {{0, 50}, false}}},
      {"top tenth", Image::FillMethod::Vertical, Image::Top, 0.1f, true, {{{0, 95}, true}, {{0, 70}, false}}},
      {"radial quarter from the top, clockwise",
       Image::FillMethod::Radial360,
       Image::Origin360Top,
       0.25f,
       true,
       {{{50, 50}, true}, {{-50, 50}, false}, {{50, -50}, false}, {{-50, -50}, false}}},
      {"radial three quarters from the bottom, clockwise",
       Image::FillMethod::Radial360,
       Image::Origin360Bottom,
       0.75f,
       true,
       {{{-50, -50}, true}, {{-50, 50}, true}, {{50, 50}, true}, {{50, -50}, false}, {{95, -95}, false}}},
      {"radial quarter from the right, anticlockwise",
       Image::FillMethod::Radial360,
       Image::Origin360Right,
       0.25f,
       false,
       {{{50, 50}, true}, {{95, 95}, true}, {{50, -50}, false}, {{-50, 50}, false}}},
      {"radial, nothing",
       Image::FillMethod::Radial360,
       Image::Origin360Top,
       0,
       true,
       {{{50, 50}, false}, {{-50, -50}, false}}},
      {"radial, whole",
       Image::FillMethod::Radial360,
       Image::Origin360Top,
       1,
       true,
       {{{95, 95}, true}, {{-95, -95}, true}}},
  };
  // Taken once, since the cases change only the fill and never the rectangle.
  Vec2 c = Centre(*img);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    img->type = Image::Type::Filled;
    img->fillMethod = k.method;
    img->fillOrigin = k.origin;
    img->fillAmount = k.amount;
    img->fillClockwise = k.clockwise;
    Step();
    Frame f;
    // Stops before sampling if the capture failed.
    ASSERT_TRUE(f.ok);
    for (auto& [p, filled] : k.samples) {
      Color got = f.At(c.x + p.x, c.y + p.y);
      // An empty point must match the background, which is stricter than just not being red.
      EXPECT_TRUE(Near(got, filled ? kRed : f.At(2, 2))) << "at " << p.x << "," << p.y << ": " << got.r << " " << got.g;
    }
  }
}

TEST_F(UiDrawTest, GroupsMasksAndCanvasOrderShowInTheFrame) {
  Canvas* back = MakeCanvas(0, 0, "back");
  Image* img = CentredImage(back);
  Canvas* front = MakeCanvas(3, 0, "front");
  front->GetComponent<CanvasScaler>()->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
  // Centred 50 to the right and 100 wide, it covers only the right half of the red image. The
  // sample at -50 stays red while the one at +50 shows which canvas is on top.
  Image* cover = Box("cover", &front->gameObject(), {0.5f, 0.5f}, {50, 0}, {100, 200}, {0, 0, 1, 1});
  Vec2 c = Centre(*img);
  Step();
  {
    Frame f;
    EXPECT_TRUE(Near(f.At(c.x - 50, c.y), kRed));
    EXPECT_TRUE(Near(f.At(c.x + 50, c.y), {0, 0, 1, 1})) << "the higher canvas draws on top";
  }
  auto* group = front->gameObject().AddComponent<CanvasGroup>();
  group->alpha = 0.5f;
  Step();
  {
    Frame f;
    // Half of blue plus half of the red below gives (0.5, 0, 0.5). The tolerance is a little wider
    // than the default for this blended value.
    EXPECT_TRUE(Near(f.At(c.x + 50, c.y), {0.5f, 0, 0.5f, 1}, 0.04f)) << "half-faded blue over red";
  }
  // The group stays at 0 from here on, otherwise the blue cover would hide the green child sampled
  // at +90 below.
  group->alpha = 0;
  Step();
  EXPECT_TRUE(Near(Frame().At(c.x + 50, c.y), kRed));

  // A mask keeps a child inside its parent.
  img->gameObject().AddComponent<RectMask2D>();
  Box("spill", &img->gameObject(), {1, 0.5f}, {0, 0}, {200, 50}, {0, 1, 0, 1});
  Step();
  Frame f;
  EXPECT_TRUE(Near(f.At(c.x + 90, c.y), {0, 1, 0, 1}));
  EXPECT_TRUE(Near(f.At(c.x + 150, c.y), f.At(2, 2))) << "outside the mask";
  (void)cover;
}

TEST_F(UiDrawTest, ImagesFadeWithColourTweensAndKeepTheirAspect) {
  Image* img = CentredImage(MakeCanvas());
  Tweens::Fade(*img, 0, 0.5f)->SetEase(Ease::Linear);
  Step(15);
  EXPECT_NEAR(img->color.a, 0.5f, 0.05f);
  // Goes 5 frames past the end of the fade, so the alpha has settled at 0.
  Step(20);
  EXPECT_NEAR(img->color.a, 0, 1e-4f);
  Frame faded;
  EXPECT_TRUE(Near(faded.At(Centre(*img).x, Centre(*img).y), faded.At(2, 2)));

  // A 2:1 picture in a square keeps its shape, centred on the pivot.
  img->color = kRed;
  img->sprite = Sprites::FromTexture(Texture::Generate(40, 20, [](int, int) { return Color::white(); }));
  img->preserveAspect = true;
  Rect r = img->DrawRect();
  Rect box = img->rectTransform().ScreenRect();
  // A 40x20 picture scaled to a width of 200 is 100 high, which leaves 50 free above and below it
  // in the 200-unit box.
  ExpectRectNear(r, {box.x, box.y + 50, 200, 100}, "fitted");
  Tweens::Fade(*img, 0, 1);
  Object::Destroy(&img->gameObject());
  Step(3);  // the tween dies with the image instead of touching it
  EXPECT_FALSE(Tweens::IsTweening(static_cast<const Object*>(img)));
}

TEST_F(UiDrawTest, TextDrawsVietnameseAndReportsItsSize) {
  Canvas* canvas = MakeCanvas();
  canvas->GetComponent<CanvasScaler>()->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
  SceneObject* o = CreateUiObject("label", &canvas->gameObject());
  RectTransform& rt = RectOf(*o);
  rt.sizeDelta = {400, 100};
  auto* text = o->AddComponent<Text>();
  text->fontSize = 40;
  text->alignment = TextAnchor::MiddleCenter;
  text->text = "Điểm cao";
  // Read straight after setting the text with no frame between, so the size has to be worked out
  // on request.
  float shortWidth = text->preferredWidth();
  text->text = "Điểm cao nhất của bạn";
  float longWidth = text->preferredWidth();
  EXPECT_GT(shortWidth, 40);
  EXPECT_GT(longWidth, shortWidth * 1.8f);
  text->text = "<color=#FF0000>Điểm</color> cao nhất của bạn";
  EXPECT_NEAR(text->preferredWidth(), longWidth, 1) << "colour tags take no room";
  EXPECT_GT(text->preferredHeight(), 40) << "wrapped inside 400 units it takes two lines";

  text->text = "Chơi";
  text->color = {0, 1, 0, 1};
  Step();
  Frame f;
  // The rectangle and Frame::At both count from the bottom-left, so its coordinates can be used
  // for sampling as they are.
  Rect r = rt.ScreenRect();
  int green = 0;
  for (int y = static_cast<int>(r.y); y < r.y + r.height; ++y)
    for (int x = static_cast<int>(r.x); x < r.x + r.width; ++x) green += f.At(x, y).g > 0.5f ? 1 : 0;
  EXPECT_GT(green, 200) << "the word is drawn";
  int outside = 0;
  // Scans a row 5 pixels below the label across the whole screen, at every second pixel, to see
  // that no green leaves the box.
  for (int x = 0; x < f.w; x += 2) outside += f.At(x, r.y - 5).g > 0.5f ? 1 : 0;
  EXPECT_EQ(outside, 0);

  text->text = "Một câu rất dài không thể vừa trong ô nhỏ này";
  text->resizeTextForBestFit = true;
  text->resizeTextMinSize = 8;
  text->resizeTextMaxSize = 60;
  // Best fit looks for a size between 8 and 60 that suits the 400x100 box. This sentence needs
  // less than the 40 set as fontSize above.
  int fitted = text->EffectiveFontSize();
  EXPECT_LT(fitted, 40);
  EXPECT_GE(fitted, 8);
  // Ten times the room in both directions, so the upper limit decides the size and not the box.
  rt.sizeDelta = {4000, 1000};
  EXPECT_EQ(text->EffectiveFontSize(), 60) << "room to spare: the largest size";
}

}  // namespace
}  // namespace nf::test
