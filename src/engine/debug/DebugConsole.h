// The developer console: named commands that take their arguments as text.
//
// The registry works everywhere (tests and headless runs call Execute); the
// window with an input line exists only in developer mode with a real window,
// toggled with F1, drawn with Dear ImGui over the SDL renderer.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nf {

class Engine;

class DebugConsole {
 public:
  using Action = std::function<void(const std::vector<std::string>& args)>;

  struct CommandInfo {
    std::string name;
    std::string help;
  };

  /// Adds a command, or replaces the one of the same name (names ignore case).
  static void Register(const std::string& name, const std::string& help, Action action);
  static bool Unregister(const std::string& name);
  static bool Has(const std::string& name);
  /// Commands in the order they were first registered.
  static std::vector<CommandInfo> Commands();

  /// Runs one line: the first word names the command, the rest are its
  /// arguments ("double quotes" keep spaces). False when the line is empty,
  /// names no command, or the command failed.
  static bool Execute(const std::string& line);
  /// Splits a line into words the way Execute does.
  static std::vector<std::string> Split(std::string_view line);

  /// Adds a line to the console's output (and to the log).
  static void Print(const std::string& line);
  /// The most recent output lines, oldest first.
  static const std::vector<std::string>& output();
  static void ClearOutput();

  /// Argument readers for commands: empty when the argument is missing or
  /// not a whole number / finite number.
  static std::optional<int> IntArg(const std::vector<std::string>& args, size_t index);
  static std::optional<float> FloatArg(const std::vector<std::string>& args, size_t index);

  /// Whether the console window is showing (it only exists in a window in dev mode).
  static bool visible();
  static void SetVisible(bool show);

  /// Frames per second over the last frames the console saw.
  static float averageFps();

  /// Registers the built-in commands (help, timescale, quit, fps) and starts
  /// counting frames; with `dev` and a window, also opens the console window.
  /// Call after the engine's Init; Shutdown before the engine's.
  static void Install(Engine& engine, bool dev);
  static void Shutdown();
  /// Drops every command and the output (tests).
  static void Reset();
};

}  // namespace nf
