/*
 * Checks rich-text parsing, font measuring and block caching, and the pixels a world label leaves
 * in a frame. The first three tests call the parser and the default font directly, without the
 * engine fixture. The last one builds a camera and a label, steps the engine once and reads the
 * frame back.
 */
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"
#include "support/TestEngine.h"

namespace nf {
namespace {

class RenderTextTest : public test::EngineTest {};

using test::EngineTest;

TEST(RichTextTest, SpansSplitAndBadTagsStayText) {
  // Hex 80 is 128, so the expected alpha is 128/255, about 0.502, and not 0.5.
  const Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, halfBlue{0, 0, 1, 128 / 255.0f};
  struct Case {
    const char* in;
    // Per span: its text, whether a tag gave it a colour, and that colour. Bad or unpaired tags
    // must come back as one plain span.
    std::vector<TextSpan> out;
  } cases[] = {
      {"plain", {{"plain", false, {}}}},
      {"a<color=#FF0000>b</color>c", {{"a", false, {}}, {"b", true, red}, {"c", false, {}}}},
      {"<color=#ff0000>r<color=#00FF00>g</color>r</color>", {{"r", true, red}, {"g", true, green}, {"r", true, red}}},
      {"<color=#0000FF80>x", {{"x", true, halfBlue}}},  // unclosed runs to the end
      {"<color=#GG0000>x</color>", {{"<color=#GG0000>x</color>", false, {}}}},
      {"1 < 2 </color>", {{"1 < 2 </color>", false, {}}}},
      {"<b>bold</b>", {{"<b>bold</b>", false, {}}}},
      {"", {}},
  };
  for (auto& c : cases) EXPECT_EQ(ParseRichText(c.in), c.out) << c.in;
  EXPECT_EQ(StripRichText("Điểm: <color=#FFCC00>100</color>"), "Điểm: 100");
}

TEST(FontTest, MeasuresLinesWrapsAndNormalises) {
  auto font = Font::Default();
  ASSERT_TRUE(font->valid());
  TextSettings s;
  s.size = 24;
  Vec2 one = font->Measure("Xin chào", s);
  EXPECT_GT(one.x, 40);
  EXPECT_GT(one.y, 20);
  Vec2 two = font->Measure("Xin chào\nNgày mưa rơi", s);
  // A line break must add one line height, so the second line is compared with the first and no
  // glyph size is fixed here.
  EXPECT_NEAR(two.y, one.y + font->LineHeight(24), 1.0f);
  EXPECT_EQ(font->Measure("<color=#FF0000>Xin chào</color>", s), one);
  s.wrapWidth = one.x * 0.7f;  // too narrow for both words
  Vec2 wrapped = font->Measure("Xin chào", s);
  EXPECT_LE(wrapped.x, s.wrapWidth);
  // Wrapping at the space has to give the same height as the explicit line break above.
  EXPECT_NEAR(wrapped.y, two.y, 1.0f);
  // A decomposed "ờ" (o + horn + grave) measures as the composed letter.
  s.wrapWidth = 0;
  // The letter i is not a hex digit, so the \x escapes end before it.
  EXPECT_EQ(font->Measure("r\xC6\xA1\xCC\x80i", s), font->Measure("r\xE1\xBB\x9Di", s));
}

TEST(FontTest, CacheReusesBlocksAndKnowsWhatCanBeTinted) {
  auto font = Font::Default();
  TextSettings s;
  s.size = 20;
  bool tintable = false;
  auto a = font->Render("Điểm 120", s, &tintable);
  ASSERT_TRUE(a);
  EXPECT_TRUE(tintable);
  s.color = {1, 0, 0, 1};  // plain text is tinted at draw time: same block
  EXPECT_EQ(font->Render("Điểm 120", s), a);
  auto colored = font->Render("<color=#00FF00>Điểm</color> 120", s, &tintable);
  // The tag's green is baked into the block. Tinting it would change the tagged word too, so a new
  // base colour below needs another block.
  EXPECT_FALSE(tintable);
  s.color = {0, 0, 1, 1};
  EXPECT_NE(font->Render("<color=#00FF00>Điểm</color> 120", s), colored);
  // Empty text gives no block, so callers must allow for null.
  EXPECT_EQ(font->Render("", s), nullptr);
  EXPECT_LE(font->cacheSize(), Font::kCacheLimit);
}

TEST_F(RenderTextTest, VietnameseTextDrawsGlyphsInItsColour) {
  SceneObject* camObj = SceneObject::Create("cam");
  auto* cam = camObj->AddComponent<Camera>();
  // On black, a channel sum above 30 can only come from something drawn.
  cam->backgroundColor = Color::black();
  SceneObject* label = SceneObject::Create("label");
  auto* tm = label->AddComponent<TextMesh>();
  tm->text = "Ngày mưa rơi";
  tm->fontSize = 48;
  tm->color = {0, 1, 0, 1};
  tm->anchor = TextAnchor::LowerLeft;  // block grows up and right from the centre
  Step();
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  ASSERT_TRUE(Renderer::Capture(rgba, w, h));
  int green = 0, elsewhere = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
      bool lit = p[1] > 128 && p[0] < 60 && p[2] < 60;
      // The label sits at the origin in mid-screen, so its block fills the right half of the upper
      // rows.
      bool inBlock = x >= w / 2 && y <= h / 2;  // rows counted from the top
      if (lit && inBlock) ++green;
      if (p[0] + p[1] + p[2] > 30 && !inBlock) ++elsewhere;
    }
  EXPECT_GT(green, 200);
  EXPECT_EQ(elsewhere, 0);
  Vec2 size = tm->worldSize();
  EXPECT_GT(size.x, 1.5f);
}

}  // namespace
}  // namespace nf
