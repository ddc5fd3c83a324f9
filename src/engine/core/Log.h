// The game's log: info, warning and error lines to stderr, to an optional
// file, and to an in-memory tail that tests read. Texts pass through exactly.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace nf {

enum class LogLevel { Info, Warning, Error };

/// One captured line of the log.
struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  /// Appends every later line to this file too (the folder must exist); "" stops it.
  /// Once the file holds `capBytes`, it moves to <path>.1 (the older ones to
  /// .2 and .3, the oldest is dropped) and a fresh file starts, so the log
  /// never holds more than four files of about that size.
  static constexpr std::size_t kFileCapBytes = 1u << 20;
  static void SetFile(const std::string& path, std::size_t capBytes = kFileCapBytes);
  /// Below this level nothing goes to stderr (the file and memory keep all).
  static void SetConsoleLevel(LogLevel level);

  /// The last lines written (at most a few thousand), oldest first.
  static const std::vector<LogLine>& Captured();
  static void ClearCaptured();
  /// True when a captured line of at least that level contains the text.
  static bool Contains(std::string_view text, LogLevel atLeast = LogLevel::Info);
};

}  // namespace nf
