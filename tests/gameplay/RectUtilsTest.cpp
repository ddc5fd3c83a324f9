/*
 * Checks the RectUtils helpers at three levels: the sprite-fitting arithmetic on bare vectors,
 * placing and creating objects under a parent, and a coroutine that loads a picture over HTTP into
 * an Image. The scene tests register small templates, place what comes out and read the transforms
 * back. The picture tests serve good, malformed, missing and very wide bodies from a loopback
 * server and step the engine until one of the two callbacks has run.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/render/ImageCodec.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/RectUtils.h"
#include "support/LoopbackServer.h"
#include "support/TestEngine.h"
#include "ui/LogicTrigger.h"

namespace nf {
namespace {

TEST(RectUtils, FitHeightKeepsWidth) {
  struct Case {
    // Height follows the sprite's aspect at the given width: 300 * 100 / 200 = 150. A zero sprite
    // height goes through the same formula and gives 0, while a width that is not positive, or a
    // height that is not a number, must leave the size alone.
    Vec2 size, sprite, expect;
  } cases[] = {
      {{300, 50}, {200, 100}, {300, 150}},
      {{300, 50}, {0, 100}, {300, 50}},     // zero width: unchanged
      {{300, 50}, {200, 0}, {300, 0}},      // zero height: flat
      {{300, 50}, {0, 0}, {300, 50}},       // no sprite size at all
      {{300, 50}, {-200, 100}, {300, 50}},  // a negative width is no width either
      {{300, 50}, {200, std::nanf("")}, {300, 50}},
  };
  for (const auto& c : cases) EXPECT_EQ(RectUtils::FitHeightToSprite(c.size, c.sprite), c.expect);
}

using RectUtilsSceneTest = test::EngineTest;

TEST_F(RectUtilsSceneTest, PlaceUnderSetsLocalValues) {
  SceneObject* parent = SceneObject::Create("parent");
  // The parent's offset of 10 keeps local and world positions apart: a child at local x 1 must
  // report world x 11, so a mix-up of the two spaces shows.
  parent->transform().localPosition = {10, 0, 0};
  SceneObject* child = SceneObject::Create("child");
  RectUtils::PlaceUnder(child, {1, 2, 0}, {2, 2, 1}, &parent->transform(), false);
  EXPECT_EQ(child->parentObject(), parent);
  EXPECT_EQ(child->transform().localPosition, Vec3(1, 2, 0));
  EXPECT_EQ(child->transform().localScale, Vec3(2, 2, 1));
  EXPECT_EQ(child->transform().position(), Vec3(11, 2, 0));

  Templates::Register("fx/spark", [](SceneObject&) {});
  SceneObject* made = RectUtils::CreateUnder("fx/spark", {3, 0, 0}, Vec3::one(), &parent->transform(), false);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->parentObject(), parent);
  EXPECT_EQ(made->transform().position(), Vec3(13, 0, 0));
  // An id with no template gives null, not an empty object.
  EXPECT_EQ(RectUtils::CreateUnder("fx/none", {}, Vec3::one(), nullptr, false), nullptr);
}

}  // namespace
}  // namespace nf

namespace nf {
namespace {

TEST_F(RectUtilsSceneTest, PlaceUnderAnchorsInterfaceRectangles) {
  SceneObject* parent = CreateUiObject("parent", nullptr);
  SceneObject* stretched = CreateUiObject("stretched", nullptr);
  RectTransform& s = RectOf(*stretched);
  s.Stretch();
  // A stretched rectangle's sizeDelta is added to its parent's size, so this one starts smaller
  // than its parent. Placing must reset that to zero, yet keep the centred one's 120 x 60, which
  // is its real size.
  s.sizeDelta = {-40, -20};
  SceneObject* centred = CreateUiObject("centred", nullptr);
  RectOf(*centred).sizeDelta = {120, 60};
  for (SceneObject* o : {stretched, centred})
    RectUtils::PlaceUnder(o, {5, 6, 0}, Vec3::one(), &parent->transform(), false);
  EXPECT_EQ(s.anchoredPosition, (Vec2{5, 6}));
  EXPECT_EQ(s.sizeDelta, (Vec2{0, 0}));  // fills its parent exactly
  EXPECT_EQ(RectOf(*centred).anchoredPosition, (Vec2{5, 6}));
  EXPECT_EQ(RectOf(*centred).sizeDelta, (Vec2{120, 60}));
  EXPECT_EQ(centred->transform().parent(), &parent->transform());
}

TEST_F(RectUtilsSceneTest, TypedCreateUnderGivesTheComponent) {
  Templates::Register("ui/badge", [](SceneObject& root) { root.AddComponent<Image>(); });
  SceneObject* parent = CreateUiObject("parent", nullptr);
  // The three typed overloads add position and then scale; the shorter ones leave them out.
  Image* a = RectUtils::CreateUnder<Image>("ui/badge", &parent->transform(), false);
  Image* b = RectUtils::CreateUnder<Image>("ui/badge", {7, 8, 0}, &parent->transform(), false);
  Image* c = RectUtils::CreateUnder<Image>("ui/badge", {1, 1, 0}, {2, 2, 1}, &parent->transform(), false);
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(RectOf(b->gameObject()).anchoredPosition, (Vec2{7, 8}));
  EXPECT_FLOAT_EQ(c->transform().localScale.x, 2);
  // The template exists but its root has no Text, so the typed call gives null just as it does for
  // an unknown id.
  EXPECT_EQ(RectUtils::CreateUnder<Text>("ui/badge", &parent->transform(), false), nullptr);
  EXPECT_EQ(RectUtils::CreateUnder<Image>("ui/none", &parent->transform(), false), nullptr);
}

class LoadImageIntoTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Four bytes a pixel, and twice as wide as high, which sets the height expected after loading.
    DecodedImage picture{4, 2, std::vector<std::uint8_t>(4 * 2 * 4, 200)};
    auto bytes = ImageCodec::EncodePng(picture);
    ASSERT_TRUE(bytes);
    png.assign(bytes->begin(), bytes->end());
    server.server.Get("/pic.png",
                      [this](const httplib::Request&, httplib::Response& r) { r.set_content(png, "image/png"); });
    // A well-formed PNG 5000 pixels wide, which the loader is expected to refuse although its data
    // decodes.
    auto wide = ImageCodec::EncodePng(DecodedImage{5000, 1, std::vector<std::uint8_t>(5000 * 4, 90)});
    ASSERT_TRUE(wide);
    huge.assign(wide->begin(), wide->end());
    server.server.Get("/huge",
                      [this](const httplib::Request&, httplib::Response& r) { r.set_content(huge, "image/png"); });
    // The content type claims a PNG, so the failure has to come from the bytes themselves.
    server.server.Get("/html", [](const httplib::Request&, httplib::Response& r) {
      r.set_content("<html>sorry</html>", "image/png");
    });
    ASSERT_TRUE(server.Start());
  }
  void TearDown() override {
    server.Stop();
    EngineTest::TearDown();
  }
  // The handlers read the strings below through this fixture when a request comes in, so both are
  // filled before the server starts.
  test::LoopbackServer server;
  std::string png, huge;
};

TEST_F(LoadImageIntoTest, PictureFillsTheImageAndBadDataFails) {
  struct Case {
    const char* path;
    bool ok;
  } cases[] = {{"/pic.png", true}, {"/html", false}, {"/missing", false}, {"/huge", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    SceneObject* o = CreateUiObject("banner", nullptr);
    // The starting height of 10 tells a resized rectangle from one left untouched.
    RectOf(*o).sizeDelta = {300, 10};
    auto* image = o->AddComponent<Image>();
    int done = 0, failed = 0;
    // The callbacks hold references to this pass's counters, so the loop waits for one of them
    // before going on.
    o->AddComponent<LogicTrigger>()->StartCoroutine(RectUtils::LoadImageInto(
        image, server.Url(c.path), [&done] { ++done; }, [&failed] { ++failed; }, true));
    ASSERT_TRUE(test::StepUntil(
        *engine, [&] { return done + failed > 0; }, 5));
    // Exactly one callback may run, and only once. On success the height becomes 300 * 2 / 4 =
    // 150.
    EXPECT_EQ(done, c.ok ? 1 : 0);
    EXPECT_EQ(failed, c.ok ? 0 : 1);
    EXPECT_EQ(static_cast<bool>(image->sprite), c.ok);
    EXPECT_FLOAT_EQ(RectOf(*o).sizeDelta.y, c.ok ? 150 : 10);
  }
}

}  // namespace
}  // namespace nf
