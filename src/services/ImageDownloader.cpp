/*
 * Fetches pictures and texts into the data folder and reads them back. StartRequest sends a
 * request with the common limits; a coroutine on TaskRunner then waits for it, checks the result
 * and hands the body to Store. File names pass through PathOf before the disk is touched, for
 * reading as for writing. The two download overloads differ in their task: one keeps an existing
 * file and reports to the log alone, the other replaces the file and calls back. LoadImgFromURL
 * bypasses the disk and delivers a texture.
 */
#include "services/ImageDownloader.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/render/ImageCodec.h"
#include "services/TaskRunner.h"

namespace nf {
namespace {

// Stores the body by type; false with a reason when nothing was written.
bool Store(const WebRequest& r, const std::string& path, const std::string& type, std::string& why) {
  if (type == "image") {
    // Decoding and encoding both finish in memory before the write, so a body that fails either
    // step leaves an existing file untouched.
    auto picture = ImageCodec::Decode(r.data(), ImageDownloader::kMaxImageSide, why);
    if (!picture) return false;
    auto png = ImageCodec::EncodePng(*picture);
    if (!png) {
      why = "could not encode PNG";
      return false;
    }
    if (!Files::WriteBytes(path, *png)) {
      why = "could not write " + path;
      return false;
    }
    return true;
  }
  if (type == "json") {
    if (!Files::WriteBytes(path, r.data())) {
      why = "could not write " + path;
      return false;
    }
    return true;
  }
  // Types are compared exactly, so "Image" or "png" also ends here.
  why = "unknown download type \"" + type + "\"";
  return false;
}

Task SaveTask(std::shared_ptr<WebRequest> r, std::string imagePath, std::string type) {
  co_await WaitForAsync(r);
  if (!r->succeeded()) {
    Log::Error(r->error());
    co_return;
  }
  auto path = ImageDownloader::PathOf(imagePath);
  if (!path) co_return;
  // Tested after the wait, so a file that appeared while the request was under way is kept too.
  if (Files::Exists(*path)) {
    Log::Info("File exists :: " + *path);
    co_return;
  }
  std::string why;
  if (!Store(*r, *path, type, why)) {
    Log::Error("Download of " + r->url + " not saved: " + why);
    co_return;
  }
  Log::Info("Downloaded finish" + *path);
}

Task NotifyingSaveTask(std::shared_ptr<WebRequest> r, std::string imagePath, std::string type,
                       std::function<void(bool, bool)> callback) {
  co_await WaitForAsync(r);
  // Captures by reference, which holds because the lambda lives in the same coroutine frame as the
  // callback. The second argument carries no information and is always false.
  auto answer = [&](bool ok) {
    if (callback) callback(ok, false);
  };
  if (!r->succeeded()) {
    Log::Error(r->error());
    answer(false);
    co_return;
  }
  Log::Info("Download 100%, save image to disc ...");
  auto path = ImageDownloader::PathOf(imagePath);
  std::string why;
  if (!path) {
    answer(false);
    co_return;
  }
  if (!Store(*r, *path, type, why)) {
    Log::Error("Download of " + r->url + " not saved: " + why);
    answer(false);
    co_return;
  }
  // Comes after Store has succeeded, so the callback can already load the file.
  answer(true);
  Log::Info("Downloaded finish" + *path);
}

std::shared_ptr<WebRequest> StartRequest(const std::string& url) {
  auto r = WebRequest::Get(url);
  // The connect limit can only shrink here: with requestTimeoutMs at 30000 a preset of 10000
  // stays, and with requestTimeoutMs at 5000 it drops to 5000.
  r->connectTimeoutMs = std::min(r->connectTimeoutMs, ImageDownloader::requestTimeoutMs);
  r->timeoutMs = ImageDownloader::requestTimeoutMs;
  r->maxBodyBytes = ImageDownloader::maxBodyBytes;
  return r->Send();
}

}  // namespace

std::optional<std::pair<long, long>> ImageDownloader::PeekImageSize(const std::vector<std::uint8_t>& bytes) {
  return ImageCodec::PeekSize(bytes);
}

std::optional<std::string> ImageDownloader::PathOf(const std::string& fileName) {
  std::string_view name = fileName;
  // Removes one slash at most: "/a.json" and "a.json" name the same file, while "//a.json" reaches
  // SafeJoin as "/a.json", an absolute name.
  if (!name.empty() && name.front() == '/') name.remove_prefix(1);  // "/" + id names the same file
  return Paths::SafeJoin(Paths::dataDir(), name);
}

std::shared_ptr<WebRequest> ImageDownloader::download(const std::string& url, const std::string& imagePath,
                                                      const std::string& type) {
  Log::Info("Downloading...");
  auto r = StartRequest(url);
  TaskRunner::Run(SaveTask(r, imagePath, type));
  // Ownership is shared with the running task, so dropping the returned pointer does not end the
  // download.
  return r;
}

std::shared_ptr<WebRequest> ImageDownloader::download(const std::string& url, const std::string& imagePath,
                                                      const std::string& type,
                                                      std::function<void(bool, bool)> callback) {
  Log::Info("Downloading...");
  Log::Info("URL :: " + url);
  auto r = StartRequest(url);
  TaskRunner::Run(NotifyingSaveTask(r, imagePath, type, std::move(callback)));
  return r;
}

std::optional<DecodedImage> ImageDownloader::loadPicture(const std::string& fileName) {
  auto path = PathOf(fileName);
  if (!path) return std::nullopt;
  auto bytes = Files::ReadBytes(*path);
  if (!bytes) {
    Log::Warning("Could not read " + *path);
    return std::nullopt;
  }
  // An empty file counts as no picture and leaves no log line, unlike one that fails to decode.
  if (bytes->empty()) return std::nullopt;
  std::string why;
  auto img = ImageCodec::Decode(*bytes, kMaxImageSide, why);
  if (!img) Log::Warning(*path + ": " + why);
  return img;
}

std::shared_ptr<Sprite> ImageDownloader::loadSprite(const std::string& fileName) {
  auto pic = loadPicture(fileName);
  if (!pic) return nullptr;
  auto texture = Texture::FromRGBA(pic->width, pic->height, pic->rgba);
  if (!texture) return nullptr;
  texture->name = fileName;
  return Sprites::FromTexture(texture, {0.5f, 0.5f});
}

void ImageDownloader::LoadImgFromURL(const std::string& imgURL,
                                     std::function<void(std::shared_ptr<Texture>)> callback) {
  auto r = StartRequest(imgURL);
  // The lambda captures nothing and takes its state as parameters, because the closure dies at the
  // end of this statement while the coroutine frame keeps its own copies. Captured values would
  // dangle after the first suspension.
  TaskRunner::Run([](std::shared_ptr<WebRequest> req, std::function<void(std::shared_ptr<Texture>)> cb) -> Task {
    co_await WaitForAsync(req);
    if (!req->succeeded()) {
      Log::Error(req->error());
      co_return;
    }
    std::string why;
    // Decoded here just to apply the kMaxImageSide limit; the pixels are dropped, and
    // LoadFromMemory starts again from the raw bytes.
    if (!ImageCodec::Decode(req->data(), kMaxImageSide, why)) {
      Log::Error("Picture from " + req->url + " not usable: " + why);
      co_return;
    }
    auto texture = Texture::LoadFromMemory(req->data(), &why);
    if (!texture) {
      Log::Error("Picture from " + req->url + " not usable: " + why);
      co_return;
    }
    if (cb) cb(texture);
  }(r, std::move(callback)));
}

// An empty file and a failed read both give "", so a caller that must tell a missing file apart
// needs isFileExist.
std::string ImageDownloader::loadText(const std::string& fileName) {
  auto path = PathOf(fileName);
  if (!path) return "";
  auto text = Files::ReadText(*path);
  if (!text) {
    Log::Warning("Could not read " + *path);
    return "";
  }
  return *text;
}

bool ImageDownloader::writeText(const std::string& fileName, const std::string& text) {
  auto path = PathOf(fileName);
  if (!path) return false;
  return Files::WriteText(*path, text);
}

bool ImageDownloader::isFileExist(const std::string& fileName) {
  auto path = PathOf(fileName);
  return path && Files::Exists(*path);
}

}  // namespace nf
