#include "engine/render/AssetFiles.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace nf::render {
namespace {

namespace fs = std::filesystem;

bool IsSafeRelative(std::string_view p) {
  if (p.empty() || p.front() == '/') return false;
  if (p.find('\\') != std::string_view::npos || p.find('\0') != std::string_view::npos) return false;
  size_t start = 0;
  while (start <= p.size()) {
    size_t end = p.find('/', start);
    if (end == std::string_view::npos) end = p.size();
    std::string_view part = p.substr(start, end - start);
    if (part == "..") return false;
    start = end + 1;
  }
  return true;
}

std::string AssetsRoot() {
  if (const char* env = std::getenv("NOTEFALL_ASSETS"); env && *env) return env;
  if (Engine* e = Engine::Instance(); e && !e->config().assetsDir.empty()) return e->config().assetsDir;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return "assets";
  return (exe.parent_path() / "assets").string();
}

}  // namespace

std::string FindPackagedFile(std::string_view packagedPath, std::initializer_list<const char*> extensions) {
  if (!IsSafeRelative(packagedPath)) {
    Log::Warning("Refused asset path '" + std::string(packagedPath) + "'");
    return "";
  }
  fs::path base = fs::path(AssetsRoot()) / std::string(packagedPath);
  std::error_code ec;
  if (fs::is_regular_file(base, ec)) return base.string();
  for (const char* ext : extensions) {
    fs::path candidate = base;
    candidate += ext;
    if (fs::is_regular_file(candidate, ec)) return candidate.string();
  }
  return "";
}

bool ReadWholeFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

}  // namespace nf::render
