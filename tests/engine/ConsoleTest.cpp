/*
 * Tests the debug console, the frame log of developer mode and the parsers for the notch and
 * window size options. Most console tests send a line through Execute, which splits it, looks the
 * command up and runs it, then judge the return value, variables the command captured, or the
 * printed lines. The registry and the output are static, so the console fixtures reset them around
 * each test and install the built-in commands on a fresh engine. The last fixture opens a real
 * window and pushes SDL events, so a key press travels through the engine's own event handling.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/debug/ConsoleWindow.h"
#include "engine/debug/DebugConsole.h"
#include "engine/debug/DevOptions.h"
#include "engine/io/Files.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "support/TestEngine.h"

namespace nf {
namespace {

// Fixture for a console without a window. Built-in commands such as help and timescale are there
// from the start, next to those a test registers.
class ConsoleTest : public test::EngineTest {
 protected:
  // The engine has to exist before Install can take it. Reset comes first, so nothing registered
  // or printed earlier is carried in.
  void SetUp() override {
    EngineTest::SetUp();
    DebugConsole::Reset();
    DebugConsole::Install(*engine, false);
  }
  // Undoes the setup in reverse: the console is reset before the engine it was installed on is
  // torn down. The time scale is static too and would slow the frames of later tests.
  void TearDown() override {
    DebugConsole::Reset();
    Time::SetTimeScale(1);
    EngineTest::TearDown();
  }
  // Looks for the text inside any single kept line, so text split over two lines is not found.
  // Lines from earlier commands count as well, unless the test clears the output first.
  static bool Printed(const std::string& text) {
    const auto& out = DebugConsole::output();
    return std::any_of(out.begin(), out.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }
};

// Blanks and tabs part words and never make empty ones, while a pair of quotes does make an empty
// word. An unclosed quote runs to the end of the line.
TEST(ConsoleSplit, WordsQuotesAndBlanks) {
  struct Case {
    const char* line;
    std::vector<std::string> words;
  } cases[] = {
      {"kc 0", {"kc", "0"}},
      {"  kc   -1  ", {"kc", "-1"}},
      {"say \"two words\" x", {"say", "two words", "x"}},
      {"say \"\"", {"say", ""}},
      {"a\tb", {"a", "b"}},
      {"   ", {}},
      {"say \"unclosed quote", {"say", "unclosed quote"}},
  };
  for (const auto& c : cases) EXPECT_EQ(DebugConsole::Split(c.line), c.words) << c.line;
}

// The whole word must be a number: "12x" is refused rather than read as 12, and "2.5" is no
// integer. An index past the end gives nullopt, so a command can ask for an argument without
// checking the count first.
TEST(ConsoleArgs, NumbersAreReadStrictly) {
  std::vector<std::string> args{"0", "-1", "+7", "12x", "", "2.5", "nan", "1e40", "99999999999"};
  EXPECT_EQ(DebugConsole::IntArg(args, 0), 0);
  EXPECT_EQ(DebugConsole::IntArg(args, 1), -1);
  EXPECT_EQ(DebugConsole::IntArg(args, 2), 7);
  EXPECT_EQ(DebugConsole::IntArg(args, 3), std::nullopt);
  EXPECT_EQ(DebugConsole::IntArg(args, 4), std::nullopt);
  EXPECT_EQ(DebugConsole::IntArg(args, 5), std::nullopt);
  EXPECT_EQ(DebugConsole::IntArg(args, 8), std::nullopt) << "out of range";
  EXPECT_EQ(DebugConsole::IntArg(args, 42), std::nullopt) << "missing";
  EXPECT_EQ(DebugConsole::FloatArg(args, 5), 2.5f);
  EXPECT_EQ(DebugConsole::FloatArg(args, 6), std::nullopt);
  // 1e40 is a valid number but exceeds the largest float, about 3.4e38, so it is refused rather
  // than turned into infinity.
  EXPECT_EQ(DebugConsole::FloatArg(args, 7), std::nullopt);
  EXPECT_EQ(DebugConsole::FloatArg(args, 3), std::nullopt);
}

// The action receives the words after the command name, so "kc 0" arrives as just "0".
TEST_F(ConsoleTest, RegisteredCommandGetsItsArgumentsAsText) {
  std::vector<std::string> got;
  int calls = 0;
  DebugConsole::Register("kc", "Khong chet", [&](const std::vector<std::string>& a) {
    got = a;
    ++calls;
  });
  EXPECT_TRUE(DebugConsole::Execute("kc 0"));
  EXPECT_EQ(got, std::vector<std::string>{"0"});
  EXPECT_TRUE(DebugConsole::Execute("KC -1")) << "names ignore case";
  EXPECT_EQ(got, std::vector<std::string>{"-1"});
  EXPECT_FALSE(DebugConsole::Execute("sc"));
  // Still two: the unknown name reached no action.
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(Printed("Unknown command: sc"));
  EXPECT_FALSE(DebugConsole::Execute("   ")) << "a blank line runs nothing";
}

// Names are matched and stored without regard to case, so "X" takes the place of "x".
TEST_F(ConsoleTest, ReRegisteringReplacesAndUnregisterRemoves) {
  int first = 0, second = 0;
  DebugConsole::Register("x", "one", [&](const auto&) { ++first; });
  DebugConsole::Register("X", "two", [&](const auto&) { ++second; });
  DebugConsole::Execute("x");
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  auto cmds = DebugConsole::Commands();
  // Counts the listed entries, because a hidden duplicate would not show from running the command
  // alone.
  EXPECT_EQ(std::count_if(cmds.begin(), cmds.end(), [](const auto& c) { return c.name == "x"; }), 1);
  EXPECT_TRUE(DebugConsole::Unregister("x"));
  EXPECT_FALSE(DebugConsole::Execute("x"));
  EXPECT_FALSE(DebugConsole::Unregister("x"));
}

// Split would cut a name with a blank in two, so such a command could never be typed. Has("two")
// also shows that it was not registered under its first word.
TEST_F(ConsoleTest, BadRegistrationsAreRefused) {
  DebugConsole::Register("two words", "", [](const auto&) {});
  DebugConsole::Register("", "", [](const auto&) {});
  DebugConsole::Register("nothing", "", nullptr);
  EXPECT_FALSE(DebugConsole::Has("two"));
  EXPECT_FALSE(DebugConsole::Has("nothing"));
  EXPECT_FALSE(DebugConsole::Execute("nothing")) << "a null action would crash";
}

TEST_F(ConsoleTest, FailingCommandIsReportedNotThrown) {
  DebugConsole::Register("boom", "", [](const auto&) { throw std::runtime_error("bad argument"); });
  // Starts as true, so the check below proves that Execute returned false and did not leave the
  // variable alone.
  bool ran = true;
  EXPECT_NO_THROW(ran = DebugConsole::Execute("boom"));
  EXPECT_FALSE(ran);
  EXPECT_TRUE(Printed("Command boom failed: bad argument"));
}

// The action replaces its own entry while it is still running, so Execute must keep the running
// function alive by itself and not rely on the registry for it.
TEST_F(ConsoleTest, CommandMayChangeTheRegistryWhileRunning) {
  int runs = 0;
  DebugConsole::Register("self", "", [&](const auto&) {
    ++runs;
    // Fifty new entries make the registry grow during the call, which would expose a reference or
    // iterator held across it.
    for (int i = 0; i < 50; ++i) DebugConsole::Register("extra" + std::to_string(i), "", [](const auto&) {});
    DebugConsole::Register("self", "replaced", [](const auto&) {});
    DebugConsole::Unregister("extra0");
  });
  EXPECT_TRUE(DebugConsole::Execute("self"));
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(DebugConsole::Execute("self"));
  EXPECT_EQ(runs, 1) << "the replacement runs now";
}

TEST_F(ConsoleTest, HelpListsEveryCommandWithItsText) {
  DebugConsole::Register("sc", "Swap Character", [](const auto&) {});
  // Drops what was printed before, so the matches below come from help itself.
  DebugConsole::ClearOutput();
  EXPECT_TRUE(DebugConsole::Execute("help"));
  for (const char* name : {"help", "timescale", "quit", "fps"}) EXPECT_TRUE(Printed(std::string(name) + " - ")) << name;
  EXPECT_TRUE(Printed("sc - Swap Character"));
  // With a name, help prints a colon in place of the dash, so this match cannot come from the full
  // list above.
  DebugConsole::Execute("help SC");
  EXPECT_TRUE(Printed("sc: Swap Character"));
  DebugConsole::Execute("help nope");
  EXPECT_TRUE(Printed("No command named nope"));
}

// Starts from 0.5 and not from the default 1, so a refused value is seen to leave the speed alone
// rather than reset it.
TEST_F(ConsoleTest, TimescaleSetsGameSpeedAndRefusesNonsense) {
  EXPECT_TRUE(DebugConsole::Execute("timescale 0.5"));
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
  for (const char* bad : {"timescale fast", "timescale -1", "timescale nan", "timescale 1e9"}) {
    DebugConsole::Execute(bad);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f) << bad;
  }
  EXPECT_TRUE(Printed("timescale needs a number"));
  double before = Time::time();
  // Sixty frames at 60 fps are one second unscaled, so half speed adds 0.5 to the scaled time.
  Step(60);
  EXPECT_NEAR(Time::time() - before, 0.5, 1e-3) << "a second of frames at half speed";
}

TEST_F(ConsoleTest, QuitStopsTheLoop) {
  EXPECT_FALSE(engine->quitRequested());
  EXPECT_TRUE(DebugConsole::Execute("quit"));
  EXPECT_TRUE(engine->quitRequested());
}

TEST_F(ConsoleTest, FpsCountsFramesOnTheFixedClock) {
  // With no frames there is no time to divide by, and the average must come out as 0.
  EXPECT_EQ(DebugConsole::averageFps(), 0) << "no frames yet";
  // 90 frames are 1.5 s of the fixed test clock. That clock does not depend on the machine's
  // speed, so the exact text "60.0 fps" can be expected.
  Step(90);
  EXPECT_NEAR(DebugConsole::averageFps(), 60, 0.5);
  DebugConsole::Execute("fps");
  EXPECT_TRUE(Printed("60.0 fps"));
}

// Pixels are counted after cutting to the screen: 20 * 30 = 600 for the first fill and 10 * 10 =
// 100 for the visible quarter of the second, 700 in all.
TEST_F(ConsoleTest, StatsGiveTheLastPicturesDrawCallsAndPixels) {
  int pass = Renderer::AddOverlayPass([](RenderContext& ctx) {
    ctx.FillRect({10, 10, 20, 30}, {1, 0, 0, 0.5f});  // 600 pixels
    ctx.FillRect({-10, -10, 20, 20}, {0, 1, 0, 1});   // 100 of its 400 on the screen
    ctx.FillRect({0, 0, 0, 0}, {0, 0, 1, 1});         // nothing: not a draw call
  });
  Renderer::Internal::DrawFrame();
  // The figures belong to the last drawn frame, so removing the pass does not change them.
  Renderer::RemoveOverlayPass(pass);
  EXPECT_EQ(Renderer::lastFrameDrawCalls(), 2);
  EXPECT_EQ(Renderer::lastFramePixels(), 700);
  DebugConsole::Execute("stats");
  EXPECT_TRUE(Printed("2 draw calls, 700 pixels"));
}

// The oldest lines are dropped, not the new ones: after 2000 prints at most 1000 remain and the
// last is still there.
TEST_F(ConsoleTest, OutputKeepsOnlyRecentLines) {
  for (int i = 0; i < 2000; ++i) DebugConsole::Print("line " + std::to_string(i));
  EXPECT_LE(DebugConsole::output().size(), 1000u);
  EXPECT_EQ(DebugConsole::output().back(), "line 1999");
}

// Asks for a window on a headless engine. Install and SetVisible must both do without one quietly,
// and the commands stay usable.
TEST_F(ConsoleTest, NoWindowWhenHeadless) {
  DebugConsole::Install(*engine, true);
  EXPECT_FALSE(ConsoleWindow::isOpen());
  DebugConsole::SetVisible(true);
  EXPECT_FALSE(DebugConsole::visible());
  EXPECT_TRUE(DebugConsole::Execute("help")) << "commands still run";
}

// Developer mode logs the frames that stall and a summary of frame times.
class DevFrameLogTest : public test::EngineTest {
 protected:
  // dev must be set before the base class builds the engine from config. Messages logged during
  // setup are then cleared, so the test sees those of its own frames.
  void SetUp() override {
    config.dev = true;
    EngineTest::SetUp();
    Log::ClearCaptured();
  }
};

// Stalls its first Update for at least 30 ms, well over the 16.7 ms of a 60 fps frame, and does
// nothing in later ones.
struct StallOnce : Component {
  bool done = false;

 protected:
  void Update() override {
    if (!std::exchange(done, true)) std::this_thread::sleep_for(std::chrono::milliseconds(30));
  }
};

TEST_F(DevFrameLogTest, SlowFramesAndEveryPeriodAreLogged) {
  // Frames 1 to 3 run before the staller exists, so the slow one is frame 4, the number the log
  // line must carry.
  Step(3);
  SceneObject::Create("staller")->AddComponent<StallOnce>();
  Step();
  EXPECT_TRUE(Log::Contains("Slow frame 4: ", LogLevel::Warning));
  EXPECT_GE(engine->lastFrameMs(), 30);
  // Four frames have run. With a period of 600 this adds 595 and stops at 599, one short of the
  // summary, and the next Step completes it.
  Step(Engine::kFrameLogEvery - 5);
  EXPECT_FALSE(Log::Contains("Frames 1-"));
  Step();
  EXPECT_TRUE(Log::Contains("Frames 1-600: median "));
}

// The bottom may be left out and is then 0, but a comma needs a number on both sides. Negative,
// infinite and huge values are refused.
TEST(NotchOption, ParsesTopAndBottomPixels) {
  struct Case {
    const char* text;
    bool ok;
    float top, bottom;
  } cases[] = {
      {"88,34", true, 88, 34}, {"44", true, 44, 0},    {"0,0", true, 0, 0},    {"12.5,3", true, 12.5f, 3},
      {"", false, 0, 0},       {",3", false, 0, 0},    {"5,", false, 0, 0},    {"-4,0", false, 0, 0},
      {"a,b", false, 0, 0},    {"inf,0", false, 0, 0}, {"1,2,3", false, 0, 0}, {"1e9,0", false, 0, 0},
  };
  for (const auto& c : cases) {
    auto n = ParseNotch(c.text);
    // Fatal, so a text refused by mistake does not lead to reading an empty optional below.
    ASSERT_EQ(n.has_value(), c.ok) << c.text;
    if (!n) continue;
    EXPECT_EQ(n->top, c.top) << c.text;
    EXPECT_EQ(n->bottom, c.bottom) << c.text;
  }
}

// The limits themselves are allowed: 100 and 8192 pass, 99 and 8193 do not. The form is strict as
// well, with a small x, no blanks, no sign and no padding with zeros.
TEST(WindowOption, ParsesWholePixelsWithinBounds) {
  struct Case {
    const char* text;
    bool ok;
    int width, height;
  } cases[] = {
      {"450x975", true, 450, 975}, {"600x800", true, 600, 800}, {"100x8192", true, 100, 8192}, {"", false, 0, 0},
      {"450", false, 0, 0},        {"450x", false, 0, 0},       {"x800", false, 0, 0},         {"99x800", false, 0, 0},
      {"450x8193", false, 0, 0},   {"450.5x800", false, 0, 0},  {"-450x800", false, 0, 0},     {"450X800", false, 0, 0},
      {"450x800x2", false, 0, 0},  {" 450x800", false, 0, 0},   {"0000450x800", false, 0, 0},
  };
  for (const auto& c : cases) {
    auto w = ParseWindowSize(c.text);
    ASSERT_EQ(w.has_value(), c.ok) << c.text;
    if (!w) continue;
    EXPECT_EQ(w->width, c.width) << c.text;
    EXPECT_EQ(w->height, c.height) << c.text;
  }
}

TEST_F(ConsoleTest, NotchShrinksTheSafeArea) {
  auto n = ParseNotch("88,34");
  // Checked before the notch is simulated, so a failure here leaves no notch behind.
  ASSERT_TRUE(n);
  Screen::SimulateNotch(n->top, n->bottom);
  Rect safe = Screen::safeArea();
  // The notch is global to Screen, so it is taken away before the checks. The safe area was copied
  // above and keeps its values.
  Screen::SimulateNotch(0, 0);
  // y equals the bottom inset, so the rectangle is measured from the bottom of the screen. The top
  // inset shows in the height alone.
  EXPECT_EQ(safe.y, 34);
  EXPECT_EQ(safe.height, Screen::height() - 88 - 34);
  EXPECT_EQ(safe.width, Screen::width());
}

// A real (offscreen) SDL window: the console opens there, F1 shows it, and
// it draws its ImGui frame through our SDL_Renderer backend.
class ConsoleWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
    // The window driver's own libraries, unloaded at exit, show as leaks, so
    // under the leak checker no window is opened at all.
    GTEST_SKIP() << "window drivers under the leak checker";
#endif
    // Runs before the engine is built, so the console holds nothing from an earlier test.
    DebugConsole::Reset();
    // The software renderer: the GL drivers SDL would load otherwise leak at exit.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    EngineConfig config;
    config.dataDir = dir.path();
    engine = std::make_unique<Engine>(config);
    // Evaluated left to right, so a failed Init ends it before the engine or renderer is asked
    // anything. The test then skips instead of failing on a machine without a window driver.
    windowed = engine->Init() && !engine->headless() && Renderer::available();
  }
  void TearDown() override {
    // TearDown also runs after a skip in SetUp, when no engine was made and no hint was set.
    if (!engine) return;
    DebugConsole::Reset();
    engine.reset();
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    Log::SetFile("");
    // Points the paths back at the shared data directory, since this test's own directory goes
    // away with the fixture.
    Paths::SetDataDir(test::ProcessDataDir());
  }
  void Step(int n = 1) { engine->Step(n); }
  // Declared before engine, so it is destroyed after it and the engine's data directory outlives
  // the engine.
  test::TempDir dir;
  std::unique_ptr<Engine> engine;
  bool windowed = false;
};

TEST_F(ConsoleWindowTest, F1TogglesTheWindowAndItDraws) {
  if (!windowed) GTEST_SKIP() << "no offscreen window driver";
  DebugConsole::Install(*engine, true);
  ASSERT_TRUE(ConsoleWindow::isOpen());
  EXPECT_FALSE(DebugConsole::visible());
  // Queues a key event as SDL would; nothing reacts until the next Step handles it. The event is
  // zeroed first, so the press is not marked as a repeat.
  auto press = [](SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
  };
  press(SDLK_F1, true);
  // Press and release reach the same frame, and the console must end up visible: the release must
  // not toggle it again.
  press(SDLK_F1, false);
  Step();
  EXPECT_TRUE(DebugConsole::visible());
  Step(3);
  // This is the data of the last finished ImGui frame. Vertices in it show that the console
  // produced something to draw, not just that its flag was set.
  ImDrawData* drawn = ImGui::GetDrawData();
  ASSERT_NE(drawn, nullptr);
  EXPECT_GT(drawn->TotalVtxCount, 0) << "the console window was drawn";
  press(SDLK_F1, true);
  Step();
  EXPECT_FALSE(DebugConsole::visible());
  // Closes the window while the engine still exists; TearDown resets the console again afterwards.
  DebugConsole::Shutdown();
  EXPECT_FALSE(ConsoleWindow::isOpen());
}

}  // namespace
}  // namespace nf
