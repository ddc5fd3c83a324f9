#include "services/ImageDownloader.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "services/TaskRunner.h"

namespace nf {
namespace {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Decodes PNG, JPEG and the other formats SDL_image recognises by content.
SurfacePtr Decode(const std::vector<std::uint8_t>& bytes, std::string& why) {
  if (bytes.empty()) {
    why = "empty body";
    return nullptr;
  }
  // A few compressed bytes can claim a huge picture: refuse it before decoding.
  if (auto size = ImageDownloader::PeekImageSize(bytes);
      size && (size->first > ImageDownloader::kMaxImageSide || size->second > ImageDownloader::kMaxImageSide)) {
    why = "picture size " + std::to_string(size->first) + "x" + std::to_string(size->second) + " out of range";
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SurfacePtr s(rw ? IMG_Load_RW(rw, 1) : nullptr);
  if (!s) {
    why = std::string("not a picture: ") + IMG_GetError();
    return nullptr;
  }
  if (s->w <= 0 || s->h <= 0 || s->w > ImageDownloader::kMaxImageSide || s->h > ImageDownloader::kMaxImageSide) {
    why = "picture size " + std::to_string(s->w) + "x" + std::to_string(s->h) + " out of range";
    return nullptr;
  }
  return s;
}

// SDL_image writes PNGs to an SDL_RWops; this one appends to a vector.
std::optional<std::vector<std::uint8_t>> EncodePng(SDL_Surface* s) {
  std::vector<std::uint8_t> out;
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return std::nullopt;
  rw->hidden.unknown.data1 = &out;
  rw->size = [](SDL_RWops* c) -> Sint64 { return static_cast<Sint64>(static_cast<std::vector<std::uint8_t>*>(c->hidden.unknown.data1)->size()); };
  rw->seek = [](SDL_RWops* c, Sint64, int) -> Sint64 { return static_cast<Sint64>(static_cast<std::vector<std::uint8_t>*>(c->hidden.unknown.data1)->size()); };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* c, const void* p, size_t size, size_t n) -> size_t {
    auto* v = static_cast<std::vector<std::uint8_t>*>(c->hidden.unknown.data1);
    auto* b = static_cast<const std::uint8_t*>(p);
    v->insert(v->end(), b, b + size * n);
    return n;
  };
  rw->close = [](SDL_RWops* c) -> int {
    SDL_FreeRW(c);
    return 0;
  };
  int rc = IMG_SavePNG_RW(s, rw, 1);
  if (rc != 0 || out.empty()) return std::nullopt;
  return out;
}

// Stores the body by type; false with a reason when nothing was written.
bool Store(const WebRequest& r, const std::string& path, const std::string& type, std::string& why) {
  if (type == "image") {
    SurfacePtr s = Decode(r.data(), why);
    if (!s) return false;
    auto png = EncodePng(s.get());
    s.reset();  // the decoded picture is not kept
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
  answer(true);
  Log::Info("Downloaded finish" + *path);
}

std::shared_ptr<WebRequest> StartRequest(const std::string& url) {
  auto r = WebRequest::Get(url);
  r->connectTimeoutMs = std::min(r->connectTimeoutMs, ImageDownloader::requestTimeoutMs);
  r->timeoutMs = ImageDownloader::requestTimeoutMs;
  r->maxBodyBytes = ImageDownloader::maxBodyBytes;
  return r->Send();
}

}  // namespace

std::optional<std::pair<long, long>> ImageDownloader::PeekImageSize(const std::vector<std::uint8_t>& b) {
  auto be = [&](size_t at, int n) {
    long v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | b[at + static_cast<size_t>(i)];
    return v;
  };
  static const std::uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (b.size() >= 24 && std::equal(png, png + 8, b.begin()) && std::memcmp(&b[12], "IHDR", 4) == 0)
    return std::pair{be(16, 4), be(20, 4)};
  if (b.size() >= 4 && b[0] == 0xFF && b[1] == 0xD8) {
    // Walk the marker segments up to the frame header.
    size_t at = 2;
    while (at + 4 <= b.size()) {
      if (b[at] != 0xFF) return std::nullopt;
      std::uint8_t m = b[at + 1];
      if (m == 0xFF) {
        ++at;  // fill byte
        continue;
      }
      if (m == 0x01 || (m >= 0xD0 && m <= 0xD8)) {
        at += 2;
        continue;
      }
      if (m == 0xDA || m == 0xD9) return std::nullopt;
      bool frame = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
      if (frame) {
        if (at + 9 > b.size()) return std::nullopt;
        return std::pair{be(at + 7, 2), be(at + 5, 2)};
      }
      at += 2 + static_cast<size_t>(be(at + 2, 2));
    }
  }
  return std::nullopt;
}

std::optional<std::string> ImageDownloader::PathOf(const std::string& fileName) {
  std::string_view name = fileName;
  if (!name.empty() && name.front() == '/') name.remove_prefix(1);  // "/" + id names the same file
  return Paths::SafeJoin(Paths::dataDir(), name);
}

std::shared_ptr<WebRequest> ImageDownloader::download(const std::string& url, const std::string& imagePath,
                                                      const std::string& type) {
  Log::Info("Downloading...");
  auto r = StartRequest(url);
  TaskRunner::Run(SaveTask(r, imagePath, type));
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
  if (bytes->empty()) return std::nullopt;
  std::string why;
  SurfacePtr s = Decode(*bytes, why);
  if (!s) {
    Log::Warning(*path + ": " + why);
    return std::nullopt;
  }
  SurfacePtr rgba(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_RGBA32, 0));
  if (!rgba) return std::nullopt;
  DecodedImage img;
  img.width = rgba->w;
  img.height = rgba->h;
  img.rgba.resize(static_cast<size_t>(img.width) * img.height * 4);
  for (int y = 0; y < img.height; ++y)
    std::memcpy(img.rgba.data() + static_cast<size_t>(y) * img.width * 4,
                static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(img.width) * 4);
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

void ImageDownloader::LoadImgFromURL(const std::string& imgURL, std::function<void(std::shared_ptr<Texture>)> callback) {
  auto r = StartRequest(imgURL);
  TaskRunner::Run([](std::shared_ptr<WebRequest> req, std::function<void(std::shared_ptr<Texture>)> cb) -> Task {
    co_await WaitForAsync(req);
    if (!req->succeeded()) {
      Log::Error(req->error());
      co_return;
    }
    std::string why;
    if (!Decode(req->data(), why)) {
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
