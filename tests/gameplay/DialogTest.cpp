// The stage dialogue: text forms, typing, taps, the automatic advance and
// the close callback.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/io/Resources.h"
#include "engine/tween/Tween.h"
#include "gameplay/Dialog.h"
#include "support/TestEngine.h"

namespace nf::test {
namespace {

class DialogTest : public EngineTest {
 protected:
  // The dialogue is built inactive so that its text and mode are in place before anything runs;
  // loading it is what shows it.
  Dialog& Box(const std::string& text, bool autoRun = false) {
    SceneObject* o = SceneObject::Create("dialog");
    o->SetActive(false);
    Dialog* d = o->AddComponent<Dialog>();
    d->dialogTextAsset = text;
    d->autoRun = autoRun;
    return *d;
  }
  // The path is empty because the text has already been given directly.
  void Load(Dialog& d) {
    d.Load("", [this] { ++finished; });
  }
  // Counts close callbacks. A dialogue must call back exactly once, however it ends.
  int finished = 0;
};

// Both forms end up as lines of the shape ":tag:text". Plain text is split at line feeds, while in
// JSON each entry makes one line, even if its text contains a line feed.
TEST_F(DialogTest, TextForms) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"plain", ":op:Hi\n:pl:Yo", {":op:Hi", ":pl:Yo"}},
      {"json", R"({"dialogue":[{"portrait":"op","text":"ab"},{"portrait":"pl","text":"cd"}]})", {":op:ab", ":pl:cd"}},
      {"json after a byte-order mark and spaces",
       "\xEF\xBB\xBF  {\"dialogue\":[{\"portrait\":\"pl\",\"text\":\"x\"}]}",
       {":pl:x"}},
      {"json text with a line feed stays one line", R"({"dialogue":[{"portrait":"pl","text":"a\nb"}]})", {":pl:a\nb"}},
  };
  for (const Case& c : cases) {
    auto lines = Dialog::ParseLines(c.text);
    ASSERT_TRUE(lines) << c.name;
    EXPECT_EQ(*lines, c.lines) << c.name;
  }
  // Text that begins like JSON but can't be used gives no result; it isn't taken as plain lines
  // instead.
  EXPECT_FALSE(Dialog::ParseLines("{\"dialogue\": [")) << "broken json";
  EXPECT_FALSE(Dialog::ParseLines("{\"lines\": []}")) << "no dialogue list";
}

// The fourth character decides: if it is a colon, the two before it are the tag and the rest is
// shown; if not, the whole line is shown without a tag. In the last row, the first text line has
// three characters in five bytes and is skipped as too short, and the next has its colon fourth
// although its first character takes two bytes.
TEST_F(DialogTest, SpeakersAndShortLines) {
  struct Case {
    std::string text;
    std::string tag, shown;
  } cases[] = {
      {R"({"dialogue":[{"portrait":"op","text":"ab"},{"portrait":"pl","text":"cd"}]})", "op", "ab"},
      {":pl:", "pl", ""},                    // exactly four characters: an empty line of the player
      {"\n\n:x\n:op:Hello", "op", "Hello"},  // short lines are skipped
      {":no colon here", "", "no colon here"},
      // Lengths and the leading character count characters, not bytes.
      {"\n:\xC4\x91\xC4\x91\n\xC4\x90op:Xin ch\xC3\xA0o", "op", "Xin ch\xC3\xA0o"},
  };
  for (const Case& c : cases) {
    Dialog& d = Box(c.text);
    Load(d);
    Tweens::Complete(&d);  // finish typing
    Step();
    EXPECT_EQ(d.speakerTag, c.tag) << c.text;
    EXPECT_EQ(d.shownText, c.shown) << c.text;
    EXPECT_TRUE(d.gameObject().activeSelf());
  }
}

// A tap during typing completes the line, and a tap on a completed line moves on. The last line is
// different: there a single tap closes the dialogue at once, leaving its text unfinished.
TEST_F(DialogTest, TapFinishesTypingThenAdvancesThenCloses) {
  Dialog& d = Box(":op:Hello there\n:pl:Hi\n:op:Bye now");
  Load(d);
  // A character takes 0.05 s, or three frames at 60 a second, so the line has barely begun.
  Step(3);
  ASSERT_TRUE(d.typing());
  EXPECT_NE(d.shownText, "Hello there");
  d.OnTap();  // finishes the line
  EXPECT_FALSE(d.typing());
  EXPECT_EQ(d.shownText, "Hello there");
  d.OnTap();  // next line
  EXPECT_EQ(d.speakerTag, "pl");
  d.OnTap();
  d.OnTap();  // on to the last line
  EXPECT_EQ(d.lineIndex, 2);
  Step(2);
  ASSERT_TRUE(d.typing());
  d.OnTap();  // the last line closes even while typing
  EXPECT_FALSE(d.gameObject().activeSelf());
  EXPECT_EQ(finished, 1);
  EXPECT_NE(d.shownText, "Bye now");
}

TEST_F(DialogTest, ALineTypesForItsCharactersNotItsBytes) {
  // Fifteen characters each; the Vietnamese line takes 25 bytes.
  auto framesToType = [&](const std::string& line) {
    Dialog& d = Box(line);
    Load(d);
    int frames = 0;
    // The limit turns a line that never finishes into a failed check instead of an endless loop.
    while (d.typing() && frames < 1000) {
      Step();
      ++frames;
    }
    return frames;
  };
  int english = framesToType(":op:Duong ve pho co");
  int vietnamese = framesToType(":op:\xC4\x90\xC6\xB0\xE1\xBB\x9Dng v\xE1\xBB\x81 ph\xE1\xBB\x91 c\xE1\xBB\x95");
  // 15 characters x 0.05 s x 60 frames = 45 frames; counting the 25 bytes would take 75.
  EXPECT_NEAR(english, 15 * 0.05 * 60, 2);
  EXPECT_EQ(vietnamese, english);
}

TEST_F(DialogTest, AutoRunAdvancesOneSecondAfterTheTapFinishedALine) {
  Dialog& d = Box(":op:Hello there\n:pl:Second\n:op:Third", true);
  Load(d);
  Step(2);
  d.OnTap();
  EXPECT_EQ(d.lineIndex, 0);
  // The wait is 60 frames long: 55 are too few and 65 are enough.
  Step(55);
  EXPECT_EQ(d.lineIndex, 0);
  Step(10);
  EXPECT_EQ(d.lineIndex, 1);
  // A tap during the wait shows the next line once; the pending advance is dropped.
  Step(int(0.05f * 6 * 60) + 5);  // "Second" typed
  // The line has finished typing by itself and its own wait is under way; 30 frames keep the tap
  // inside it.
  Step(30);
  d.OnTap();
  EXPECT_EQ(d.lineIndex, 2);
  // Forty frames reach past the moment the dropped advance was due, but are too few for "Third" to
  // type (15 frames) and wait out its own second (60).
  Step(40);
  EXPECT_EQ(d.lineIndex, 2);
}

TEST_F(DialogTest, RandomModeShowsOneLineAndTheFirstAdvanceCloses) {
  Dialog& d = Box(":op:One\n\n:op:Two\n:op:Three");
  d.isRandomText = true;
  Load(d);
  ASSERT_EQ(d.lines.size(), 1u);
  // The pick differs from run to run, but the blank line between the others must never be chosen.
  EXPECT_GE(d.lines[0].size(), 4u);
  d.Skip();
  EXPECT_FALSE(d.gameObject().activeSelf());
  EXPECT_EQ(finished, 1);
}

TEST_F(DialogTest, FailuresCloseAndCallBackOnce) {
  struct Case {
    const char* name;
    std::optional<std::string> asset;
  } cases[] = {{"missing", std::nullopt},
               {"bad json", std::string("{\"dialogue\":")},
               {"no usable line", std::string("\n:a\n")}};
  // Here loading itself has to close the dialogue and call back. Destroying the closed object
  // afterwards must not call back a second time.
  for (const Case& c : cases) {
    finished = 0;
    SceneObject* o = SceneObject::Create("dialog");
    Dialog* d = o->AddComponent<Dialog>();
    d->dialogTextAsset = c.asset;
    d->Load("maps/none-such", [this] { ++finished; });
    EXPECT_FALSE(o->activeSelf()) << c.name;
    EXPECT_EQ(finished, 1) << c.name;
    Object::DestroyImmediate(o);
    EXPECT_EQ(finished, 1) << c.name;
  }
}

TEST_F(DialogTest, DisablingClosesOnceAndTheIdBeatsThePath) {
  SceneObject* o = SceneObject::Create("dialog");
  o->SetActive(false);
  Dialog* d = o->AddComponent<Dialog>();
  // The id is resolved to "maps/tutorial-long-note", and the path given to Load is ignored.
  d->dialogTextId = "tutorial-long-note";
  d->Load("maps/whatever", [this] { ++finished; });
  ASSERT_TRUE(o->activeSelf());
  auto expected = Dialog::ParseLines(Resources::LoadText("maps/tutorial-long-note").value_or(""));
  ASSERT_TRUE(expected);
  // Two empty lists would compare equal, so the loaded one is first shown to hold something.
  EXPECT_FALSE(d->lines.empty());
  EXPECT_EQ(d->lines, *expected);
  // Switching the object off from outside counts as closing, so the callback runs here and not
  // again on destruction.
  o->SetActive(false);
  EXPECT_EQ(finished, 1);
  Object::DestroyImmediate(o);
  EXPECT_EQ(finished, 1);
}

}  // namespace
}  // namespace nf::test
