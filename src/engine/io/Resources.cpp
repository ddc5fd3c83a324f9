/*
 * Turns a packaged path into a file under one of the asset roots and reads it whole, as text or
 * bytes. Both loaders check the name, resolve it over roots and extensions, then read through
 * Files, and a step that fails gives nothing. The async load runs the same text load from a task
 * one frame later. Unloading walks a list of callbacks registered by the caches.
 */
#include "engine/io/Resources.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/io/Files.h"

namespace nf {
namespace {

bool IsFile(const std::string& p) {
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec);
}

// Resolve with the one log line a caller-facing miss deserves.
std::string ResolveOrLog(std::string_view path) {
  std::string file = Resources::Resolve(path);
  // An unsafe name also resolves to "", but the loaders' SafeJoin has already logged that one.
  if (file.empty() && Paths::IsSafeRelative(path)) Log::Warning("Resource not found: " + std::string(path));
  return file;
}

// The task holds its own shared pointer, so the request survives a caller that lets go of it.
Task Deliver(std::shared_ptr<TextRequest> request) {
  co_await NextFrame();
  request->text = Resources::LoadText(request->path);
  request->Finish();
}

}  // namespace

const std::vector<std::string>& Resources::Extensions() {
  static const std::vector<std::string> kExtensions = {".json", ".txt", ".xml", ".png", ".jpg", ".mp3", ".ogg", ".wav"};
  return kExtensions;
}

std::string Resources::Resolve(std::string_view path) {
  if (!Paths::IsSafeRelative(path)) return "";
  for (const std::string& root : Paths::assetRoots()) {
    // Dereferenced without a test because the check above has ruled out unsafe names.
    std::string base = *Paths::SafeJoin(root, path);
    if (IsFile(base)) return base;
    // One root is exhausted before the next: stage1.txt in assets wins over stage1.json in a
    // mounted folder.
    for (const std::string& ext : Extensions())
      if (IsFile(base + ext)) return base + ext;
  }
  return "";
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
  // SafeJoin logs the refusal of an unsafe name.
  if (!Paths::SafeJoin(Paths::assetsDir(), path)) return std::nullopt;
  std::string file = ResolveOrLog(path);
  if (file.empty()) return std::nullopt;
  auto text = Files::ReadText(file);
  if (!text) Log::Warning("Resource unreadable: " + file);
  return text;
}

std::optional<std::vector<std::uint8_t>> Resources::LoadBytes(std::string_view path) {
  if (!Paths::SafeJoin(Paths::assetsDir(), path)) return std::nullopt;
  std::string file = ResolveOrLog(path);
  if (file.empty()) return std::nullopt;
  auto bytes = Files::ReadBytes(file);
  if (!bytes) Log::Warning("Resource unreadable: " + file);
  return bytes;
}

std::shared_ptr<TextRequest> Resources::LoadTextAsync(std::string_view path) {
  auto request = std::make_shared<TextRequest>();
  request->path = std::string(path);
  Tasks::Start(Deliver(request));
  return request;
}

namespace {
std::vector<std::function<int()>>& Releases() {
  // Allocated once and not destroyed, so the list stays usable during static destruction.
  static auto* r = new std::vector<std::function<int()>>;
  return *r;
}
}  // namespace

int Resources::UnloadUnusedAssets() {
  int released = 0;
  for (const auto& release : Releases()) released += release();
  return released;
}

void Resources::AddUnusedAssetsRelease(std::function<int()> release) { Releases().push_back(std::move(release)); }

}  // namespace nf
