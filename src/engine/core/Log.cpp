#include "engine/core/Log.h"

#include <cstdio>
#include <iostream>

namespace nf {
namespace {

constexpr size_t kMaxCaptured = 4000;

struct LogState {
  std::vector<LogLine> captured;
  FILE* file = nullptr;
  LogLevel consoleLevel = LogLevel::Info;
  ~LogState() {
    if (file) std::fclose(file);
  }
};

LogState& State() {
  static LogState s;
  return s;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "[info] ";
    case LogLevel::Warning: return "[warn] ";
    case LogLevel::Error: return "[error] ";
  }
  return "";
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  if (level >= s.consoleLevel) std::cerr << Prefix(level) << text << '\n';
  if (s.file) {
    std::fprintf(s.file, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    std::fflush(s.file);
  }
  if (s.captured.size() >= kMaxCaptured) s.captured.erase(s.captured.begin(), s.captured.begin() + kMaxCaptured / 2);
  s.captured.push_back({level, std::string(text)});
}

void Log::SetFile(const std::string& path) {
  LogState& s = State();
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
  if (path.empty()) return;
  s.file = std::fopen(path.c_str(), "a");
  if (!s.file) Write(LogLevel::Warning, "Cannot open log file " + path);
}

void Log::SetConsoleLevel(LogLevel level) { State().consoleLevel = level; }

const std::vector<LogLine>& Log::Captured() { return State().captured; }
void Log::ClearCaptured() { State().captured.clear(); }

bool Log::Contains(std::string_view text, LogLevel atLeast) {
  for (const LogLine& l : State().captured)
    if (l.level >= atLeast && l.text.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace nf
