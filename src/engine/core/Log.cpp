/*
 * Sends each line to the console, an optional file and a bounded list in memory, all through Write
 * and one shared LogState. SetFile picks the file and its size cap; until then lines still reach
 * the other two. Write counts the bytes it adds and calls Rotate once the cap is reached.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <filesystem>
#include <iostream>

namespace nf {
namespace {

constexpr size_t kMaxCaptured = 4000;
constexpr int kOldFilesKept = 3;

struct LogState {
  std::vector<LogLine> captured;
  FILE* file = nullptr;
  std::string path;
  size_t cap = Log::kFileCapBytes;
  size_t written = 0;  // bytes in the current file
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

// Moves the full file to .1 (and each older one a number up, dropping the
// last) and opens a fresh one.
void Rotate(LogState& s) {
  namespace fs = std::filesystem;
  if (s.file) std::fclose(s.file);
  std::error_code ec;
  // Works from the oldest down so that each rename finds its target name free: .3 goes, .2 becomes
  // .3, .1 becomes .2. Errors land in ec and are ignored, since early on these files do not exist
  // yet.
  fs::remove(s.path + "." + std::to_string(kOldFilesKept), ec);
  for (int n = kOldFilesKept - 1; n >= 1; --n)
    fs::rename(s.path + "." + std::to_string(n), s.path + "." + std::to_string(n + 1), ec);
  fs::rename(s.path, s.path + ".1", ec);
  s.file = std::fopen(s.path.c_str(), "a");
  s.written = 0;
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  if (level >= s.consoleLevel) std::cerr << Prefix(level) << text << '\n';
  if (s.file) {
    int n = std::fprintf(s.file, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    // Flushed per line, so the last lines before a crash are not left in the stdio buffer.
    std::fflush(s.file);
    if (n > 0) s.written += static_cast<size_t>(n);
    // Checked after writing, so a line is never split between files and a file may pass the cap by
    // part of its last line.
    if (s.written >= s.cap) Rotate(s);
  }
  // Drops the oldest 2000 lines at once, so the costly shift does not happen on every line after
  // the list fills.
  if (s.captured.size() >= kMaxCaptured) s.captured.erase(s.captured.begin(), s.captured.begin() + kMaxCaptured / 2);
  s.captured.push_back({level, std::string(text)});
}

void Log::SetFile(const std::string& path, std::size_t capBytes) {
  LogState& s = State();
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
  s.path = path;
  s.cap = capBytes > 0 ? capBytes : kFileCapBytes;
  if (path.empty()) return;
  std::error_code ec;
  auto size = std::filesystem::file_size(path, ec);
  // Appending to an earlier run's file, so its size counts towards the cap.
  s.written = ec ? 0 : static_cast<size_t>(size);
  if (s.written >= s.cap) {
    Rotate(s);
  } else {
    s.file = std::fopen(path.c_str(), "a");
  }
  // With no file open, this Write reaches only the console and the captured list.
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
