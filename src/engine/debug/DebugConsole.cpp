/*
 * Keeps a registry of named text commands, the output they print and a short history of frame
 * times. A line given to Execute is split into words, looked up by its lower-case first word and
 * run with the remaining words, and exceptions end as printed lines. All of it lives in one
 * process-wide state, so commands can be registered before Install and survive Shutdown; only
 * Reset drops them. Install adds the built-ins, starts listening for frame ends and may open the
 * window.
 */
#include "engine/debug/DebugConsole.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <exception>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/debug/ConsoleWindow.h"
#include "engine/render/Renderer.h"

namespace nf {
namespace {

constexpr size_t kMaxOutput = 500;
// Counted in frames, not time: 60 frames are one second at 60 fps but half a second at 120.
constexpr size_t kFpsWindow = 60;

struct Entry {
  std::string name;
  std::string key;  // lower case
  std::string help;
  std::shared_ptr<DebugConsole::Action> action;  // shared: a command may replace itself while it runs
};

struct State {
  std::vector<Entry> commands;
  std::vector<std::string> output;
  std::deque<float> frameSeconds;
  // The frame counter's handler stays with its engine (which may die first);
  // dropping the token silences it.
  std::shared_ptr<bool> frameToken;
  bool builtIns = false;
};

State& S() {
  // Allocated once and not deleted, so code that runs during static destruction can still reach
  // it.
  static State* s = new State;
  return *s;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  // std::tolower is undefined for negative values, which a plain char above 127 can be; hence the
  // cast.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The pointer leads into the commands vector, so it holds only until a command is added or
// removed.
Entry* Find(const std::string& name) {
  std::string key = Lower(name);
  for (Entry& e : S().commands)
    if (e.key == key) return &e;
  return nullptr;
}

void RegisterBuiltIns() {
  DebugConsole::Register("help", "List the commands, or describe one: help [command]", [](const auto& args) {
    if (!args.empty()) {
      for (const auto& c : DebugConsole::Commands())
        if (Lower(c.name) == Lower(args[0])) {
          DebugConsole::Print(c.name + ": " + c.help);
          return;
        }
      DebugConsole::Print("No command named " + args[0]);
      return;
    }
    for (const auto& c : DebugConsole::Commands()) DebugConsole::Print(c.name + " - " + c.help);
  });
  DebugConsole::Register("timescale", "Show or set the speed of game time: timescale [N]", [](const auto& args) {
    if (args.empty()) {
      DebugConsole::Print("timescale " + std::to_string(Time::timeScale()));
      return;
    }
    auto v = DebugConsole::FloatArg(args, 0);
    if (!v || *v < 0 || *v > 100) {
      DebugConsole::Print("timescale needs a number from 0 to 100, not '" + args[0] + "'");
      return;
    }
    Time::SetTimeScale(*v);
    DebugConsole::Print("timescale " + std::to_string(Time::timeScale()));
  });
  DebugConsole::Register("quit", "Close the game", [](const auto&) {
    DebugConsole::Print("Quitting");
    Engine::Quit();
  });
  DebugConsole::Register("fps", "Frames per second over the last second", [](const auto&) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f fps", DebugConsole::averageFps());
    DebugConsole::Print(buf);
  });
  DebugConsole::Register("stats", "The last frame: its time, and the draw calls and pixels of its picture",
                         [](const auto&) {
                           char buf[160];
                           Engine* e = Engine::Instance();
                           // Without an engine instance the frame time prints as 0.00.
                           std::snprintf(buf, sizeof buf, "frame %.2f ms, drawing %.2f ms, %d draw calls, %lld pixels",
                                         e ? e->lastFrameMs() : 0.0, Renderer::lastFrameDrawMs(),
                                         Renderer::lastFrameDrawCalls(), Renderer::lastFramePixels());
                           DebugConsole::Print(buf);
                         });
}

}  // namespace

// Replacing keeps the entry's place and its first spelling: registering "FPS" over "fps" changes
// the help and the action, but the list still shows "fps".
void DebugConsole::Register(const std::string& name, const std::string& help, Action action) {
  if (name.empty() || std::any_of(name.begin(), name.end(), [](unsigned char c) { return std::isspace(c); })) {
    Log::Error("Console command name must be one word: '" + name + "'");
    return;
  }
  if (!action) {
    Log::Error("Console command " + name + " has no action");
    return;
  }
  // A new shared object is made instead of assigning into the old one, so an action that is
  // running right now stays intact through the copy Execute holds.
  auto shared = std::make_shared<Action>(std::move(action));
  if (Entry* e = Find(name)) {
    e->help = help;
    e->action = std::move(shared);
    return;
  }
  S().commands.push_back({name, Lower(name), help, std::move(shared)});
}

bool DebugConsole::Unregister(const std::string& name) {
  std::string key = Lower(name);
  return std::erase_if(S().commands, [&](const Entry& e) { return e.key == key; }) > 0;
}

bool DebugConsole::Has(const std::string& name) { return Find(name) != nullptr; }

std::vector<DebugConsole::CommandInfo> DebugConsole::Commands() {
  std::vector<CommandInfo> out;
  for (const Entry& e : S().commands) out.push_back({e.name, e.help});
  return out;
}

// Quotes only switch whitespace splitting off and on, so they also work inside a word: say ab"c d"
// gives "say" and "abc d". A quote left open runs to the end of the line, and its text is still
// returned as a word.
std::vector<std::string> DebugConsole::Split(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false, quoted = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      inWord = true;  // "" is an empty argument
    } else if (!quoted && std::isspace(static_cast<unsigned char>(c))) {
      if (inWord) words.push_back(std::move(word));
      // A moved-from string has unspecified content, so it is cleared before the next word is
      // built.
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(std::move(word));
  return words;
}

bool DebugConsole::Execute(const std::string& line) {
  std::vector<std::string> words = Split(line);
  if (words.empty()) return false;
  // Echoed before the lookup, so unknown commands show up in the output as well.
  Print("> " + line);
  Entry* e = Find(words[0]);
  if (!e) {
    Print("Unknown command: " + words[0] + " (type help)");
    return false;
  }
  std::shared_ptr<Action> action = e->action;  // the entry may move if the command registers others
  // Copied because the failure messages need it after the action has run, when the entry may have
  // moved or gone.
  std::string name = e->name;
  // The action sees only its arguments: args[0] is the word after the command's name.
  words.erase(words.begin());
  try {
    (*action)(words);
  } catch (const std::exception& ex) {
    Print("Command " + name + " failed: " + ex.what());
    return false;
  } catch (...) {
    Print("Command " + name + " failed");
    return false;
  }
  return true;
}

void DebugConsole::Print(const std::string& line) {
  auto& out = S().output;
  out.push_back(line);
  // Once the list is full, each new line pushes out the oldest: at 501 lines one is erased from
  // the front.
  if (out.size() > kMaxOutput) out.erase(out.begin(), out.begin() + static_cast<long>(out.size() - kMaxOutput));
  Log::Info("[console] " + line);
}

const std::vector<std::string>& DebugConsole::output() { return S().output; }
void DebugConsole::ClearOutput() { S().output.clear(); }

std::optional<int> DebugConsole::IntArg(const std::vector<std::string>& args, size_t index) {
  if (index >= args.size()) return std::nullopt;
  const std::string& s = args[index];
  const char* begin = s.data();
  // std::from_chars does not accept a leading plus, so it is skipped by hand: "+5" gives 5.
  if (!s.empty() && s[0] == '+') ++begin;
  int v = 0;
  auto [end, ec] = std::from_chars(begin, s.data() + s.size(), v);
  // The whole word must be used up, so "5x" is refused. A number too big for int sets ec, and a
  // lone "+" leaves nothing to parse.
  if (ec != std::errc() || end != s.data() + s.size() || begin == s.data() + s.size()) return std::nullopt;
  return v;
}

std::optional<float> DebugConsole::FloatArg(const std::vector<std::string>& args, size_t index) {
  if (index >= args.size() || args[index].empty()) return std::nullopt;
  const std::string& s = args[index];
  char* end = nullptr;
  float v = std::strtof(s.c_str(), &end);
  // Trailing text as in "2s" leaves end short of the terminator. The finite check refuses "nan",
  // "inf" and overflows such as "1e99".
  if (!end || *end || !std::isfinite(v)) return std::nullopt;
  return v;
}

bool DebugConsole::visible() { return ConsoleWindow::visible(); }
void DebugConsole::SetVisible(bool show) { ConsoleWindow::SetVisible(show); }

float DebugConsole::averageFps() {
  const auto& d = S().frameSeconds;
  if (d.empty()) return 0;
  double sum = 0;
  for (float s : d) sum += s;
  // Frames over total time, not a mean of single rates, so slow frames weigh by their length: 60
  // frames that took 1.5 seconds give 40.
  return sum > 0 ? static_cast<float>(d.size() / sum) : 0;
}

void DebugConsole::Install(Engine& engine, bool dev) {
  State& s = S();
  // Built-ins are registered once until Reset, so installing again does not overwrite a built-in
  // that was replaced since.
  if (!s.builtIns) {
    RegisterBuiltIns();
    s.builtIns = true;
  }
  s.frameSeconds.clear();
  // Assigning a new token expires the previous one, so a handler left from an earlier Install
  // stops counting and frames are not recorded twice.
  s.frameToken = std::make_shared<bool>(true);
  // The handler holds the token weakly; a shared copy would keep it alive and Shutdown could not
  // silence it.
  engine.frameEnded.Add([token = std::weak_ptr<bool>(s.frameToken)] {
    if (token.expired()) return;
    auto& d = S().frameSeconds;
    d.push_back(Time::unscaledDeltaTime());
    if (d.size() > kFpsWindow) d.pop_front();
  });
  if (dev && !engine.headless()) ConsoleWindow::Open();
}

void DebugConsole::Shutdown() {
  State& s = S();
  ConsoleWindow::Close();
  s.frameToken.reset();
  s.frameSeconds.clear();
}

void DebugConsole::Reset() {
  Shutdown();
  State& s = S();
  s.commands.clear();
  s.output.clear();
  // Lets the next Install register the built-ins again after they were cleared above.
  s.builtIns = false;
}

}  // namespace nf
