// Sprite sheets cut from their XML description: frames, repeats, the flipped
// rectangle, bad descriptions, and playing the frames once.
#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "gameplay/ZelSpriteConverter.h"
#include "support/TestEngine.h"

namespace nf {
namespace {

// The default height of 512 is part of the expected rectangles, since y is flipped against it.
std::shared_ptr<Texture> Sheet(int w = 256, int h = 512) {
  return Texture::Generate(w, h, [](int, int) { return Color::white(); });
}

// The XML counts y from the top and the rectangles from the bottom: y 100 and height 50 on a sheet
// 512 high give 512 - 100 - 50 = 362. Of frames that share a corner the first stays with its own
// size. Corners are compared by whole part, so 10.9 and 10.2 clash, yet the kept rectangle still
// holds 10.9.
TEST(ZelSpriteConverter, DescriptionsGiveTheirFramesInDocumentOrder) {
  struct Case {
    const char* what;
    const char* xml;
    std::vector<Rect> rects;  // bottom-left origin, on a 512-high sheet
  } cases[] = {
      {"one frame, flipped to the bottom-left origin",
       R"(<TextureAtlas><SubTexture name="a" x="4" y="100" width="20" height="50"/></TextureAtlas>)",
       {{4, 362, 20, 50}}},
      {"any depth, any enclosing names",
       R"(<a><b><SubTexture name="x" x="0" y="0" width="10" height="10"/></b><SubTexture x="10" y="0" width="5" height="5"/></a>)",
       {{0, 502, 10, 10}, {10, 507, 5, 5}}},
      {"two at 0,0 give one",
       R"(<t><SubTexture x="0" y="0" width="8" height="8"/><SubTexture x="0" y="0" width="9" height="9"/></t>)",
       {{0, 504, 8, 8}}},
      {"corners compare by their whole part",
       R"(<t><SubTexture x="10.9" y="3" width="8" height="8"/><SubTexture x="10.2" y="3" width="8" height="8"/></t>)",
       {{10.9f, 501, 8, 8}}},
      {"missing attributes are 0", R"(<t><SubTexture name="empty"/></t>)", {{0, 512, 0, 0}}},
      {"trimming and rotation are ignored",
       R"(<t><SubTexture x="1" y="2" width="3" height="4" frameX="-5" rotated="true"/></t>)",
       {{1, 506, 3, 4}}},
      {"no frames at all", R"(<TextureAtlas imagePath="a.png"/>)", {}},
  };
  for (const Case& c : cases) {
    std::string error;
    auto frames = ZelSpriteConverter::Convert(Sheet(), c.xml, &error);
    ASSERT_TRUE(frames) << c.what << ": " << error;
    ASSERT_EQ(frames->size(), c.rects.size()) << c.what;
    for (size_t i = 0; i < c.rects.size(); ++i) {
      EXPECT_EQ((*frames)[i]->rect, c.rects[i]) << c.what << " frame " << i;
      // The pivot is the middle of the bottom edge, so frames of different heights stand on the
      // same line.
      EXPECT_EQ((*frames)[i]->pivot.x, 0.5f);
      EXPECT_EQ((*frames)[i]->pivot.y, 0.0f);
      EXPECT_EQ((*frames)[i]->pixelsPerUnit, 100);
    }
  }
}

// Covers XML that does not parse and numbers that do not read to their end: a decimal comma,
// letters, and a unit after the digits. One such value fails the whole sheet, and the error text
// must be filled in.
TEST(ZelSpriteConverter, BadDescriptionsFail) {
  for (const char* xml : {"<t><SubTexture x=\"1\"", "not xml", R"(<t><SubTexture x="1,5" y="0"/></t>)",
                          R"(<t><SubTexture x="abc"/></t>)", R"(<t><SubTexture width="12px"/></t>)"}) {
    std::string error;
    EXPECT_FALSE(ZelSpriteConverter::Convert(Sheet(), xml, &error)) << xml;
    EXPECT_NE(error, "") << xml;
  }
}

TEST(ZelSpriteConverter, AttributesReadWithTheirDefaults) {
  pugi::xml_document doc;
  doc.load_string(R"(<SubTexture name="n" x="2.5" y=" 7 "/>)");
  pugi::xml_node n = doc.first_child();
  EXPECT_TRUE(ZelSpriteConverter::HasAttribute(n, "x"));
  EXPECT_FALSE(ZelSpriteConverter::HasAttribute(n, "width"));
  EXPECT_EQ(ZelSpriteConverter::GetAttribute(n, "name", "d"), "n");
  // The default is returned only for an attribute that is absent; x and y above keep their own
  // values.
  EXPECT_EQ(ZelSpriteConverter::GetAttribute(n, "other", "d"), "d");
  EXPECT_EQ(ZelSpriteConverter::GetFloatAttribute(n, "x", 0), 2.5f);
  // Spaces around a number are accepted, unlike other characters after it.
  EXPECT_EQ(ZelSpriteConverter::GetFloatAttribute(n, "y", 0), 7.0f);
  EXPECT_EQ(ZelSpriteConverter::GetFloatAttribute(n, "width", 3), 3.0f);
}

class ZelSpritePlayTest : public test::EngineTest {};

TEST_F(ZelSpritePlayTest, FramesPlayOnceAndTheLastStays) {
  SceneObject* o = SceneObject::Create("sheet");
  auto* r = o->AddComponent<SpriteRenderer>();
  auto* z = o->AddComponent<ZelSpriteConverter>();
  z->spriteRenderer = r;
  z->texture = Sheet();
  z->animTime = 0.1f;
  z->textAsset = R"(<t><SubTexture name="f0" x="0" y="0" width="8" height="8"/>
                    <SubTexture name="f1" x="8" y="0" width="8" height="8"/>
                    <SubTexture name="f2" x="16" y="0" width="8" height="8"/></t>)";
  // The first frame shows after a single step, without waiting for animTime.
  Step();
  ASSERT_TRUE(r->sprite);
  EXPECT_EQ(r->sprite->name, "f0");
  Step(6);  // 0.1 s at 60 fps
  EXPECT_EQ(r->sprite->name, "f1");
  Step(6);
  EXPECT_EQ(r->sprite->name, "f2");
  // One second is ten frame times, enough for a loop to show itself. The sheet has to stop on f2
  // and report that it is no longer playing.
  Step(60);
  EXPECT_EQ(r->sprite->name, "f2");
  EXPECT_FALSE(z->playing());
}

TEST_F(ZelSpritePlayTest, ABrokenOrEmptyDescriptionShowsNothing) {
  // The first text does not parse; the second parses but holds no frames. Both must leave the
  // renderer without a sprite, and each case gets a new object so that nothing carries over.
  for (const char* xml : {"<broken", "<t/>"}) {
    SceneObject* o = SceneObject::Create("sheet");
    auto* r = o->AddComponent<SpriteRenderer>();
    auto* z = o->AddComponent<ZelSpriteConverter>();
    z->spriteRenderer = r;
    z->texture = Sheet();
    z->textAsset = xml;
    Step(3);
    EXPECT_FALSE(r->sprite) << xml;
    EXPECT_FALSE(z->playing()) << xml;
  }
}

}  // namespace
}  // namespace nf
