/*
 * Turns files, memory buffers and computed pixels into textures, and keeps the derived forms of
 * each in step with its pixels. The loaders and generators here end in FromSurface, which takes
 * over an SDL surface and holds it as the master copy. Native uploads that copy to the current
 * renderer on demand, while Stretched and Opaque cache results worked out from it. WritePixels
 * changes the master, so it drops those results and marks the GPU copy stale. LoadFile first asks
 * a table of weak references, keyed by path and guarded by a mutex, so a picture still in use is
 * not decoded again.
 */
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/render/AssetFiles.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/PictureLoads.h"
#include "engine/render/Renderer.h"

namespace nf {
namespace {

// Clamps, then rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128, and 1.2 gives 255.
Uint8 ToByte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Every texture keeps the layout the software renderer blends fastest
// (the same as its target), so reads and uploads need no checks.
constexpr Uint32 kFormat = SDL_PIXELFORMAT_ARGB8888;
// Consumes `s`: a surface already in kFormat comes back as it is, any other is freed, even when
// the conversion fails and the result is null. Callers must use only the returned pointer.
SDL_Surface* ToRgba(SDL_Surface* s) {
  if (!s) return nullptr;
  if (s->format->format == kFormat) return s;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, kFormat, 0);
  SDL_FreeSurface(s);
  return converted;
}

// The initialiser of a local static runs once, even when several threads arrive together.
void InitImageOnce() {
  static bool done = [] {
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    return true;
  }();
  (void)done;
}

// Files made into textures, held weakly: a picture several templates name
// (a note theme's atlas) is read and kept once.
struct LoadedPicture {
  std::weak_ptr<Texture> texture;
  // Write time and size of the file when the entry was made; a change in either makes the entry
  // stale.
  std::filesystem::file_time_type written;
  std::uintmax_t size = 0;
};
// Guards the table that Loaded() returns; hold it around every use.
std::mutex gLoadedMutex;
std::unordered_map<std::string, LoadedPicture>& Loaded() {
  // Never freed, so the table is still there while other statics are destroyed at exit.
  static auto* m = new std::unordered_map<std::string, LoadedPicture>;
  return *m;
}

// False when either value cannot be read, for instance because the file is gone; the error_code
// overloads report this without throwing.
bool Stamp(const std::string& file, std::filesystem::file_time_type& written, std::uintmax_t& size) {
  std::error_code ec;
  written = std::filesystem::last_write_time(file, ec);
  if (ec) return false;
  size = std::filesystem::file_size(file, ec);
  return !ec;
}

}  // namespace

namespace render {

std::shared_ptr<Texture> FindLoadedPicture(const std::string& file) {
  std::lock_guard lock(gLoadedMutex);
  auto it = Loaded().find(file);
  if (it == Loaded().end()) return nullptr;
  // Taking a strong reference before the file is checked keeps the texture alive until it is
  // returned.
  auto t = it->second.texture.lock();
  std::filesystem::file_time_type written;
  std::uintmax_t size = 0;
  // A file replaced since (a downloaded pack) is read again.
  if (!t || !Stamp(file, written, size) || written != it->second.written || size != it->second.size) {
    Loaded().erase(it);
    return nullptr;
  }
  return t;
}

// Does nothing for a null texture or a file that cannot be stamped. An existing entry for the same
// path is replaced.
void RememberLoadedPicture(const std::string& file, const std::shared_ptr<Texture>& texture) {
  LoadedPicture entry;
  if (!texture || !Stamp(file, entry.written, entry.size)) return;
  entry.texture = texture;
  std::lock_guard lock(gLoadedMutex);
  // Entries of textures gone are dropped now and then, so the table stays small.
  if (Loaded().size() > 256) std::erase_if(Loaded(), [](const auto& kv) { return kv.second.texture.expired(); });
  Loaded()[file] = entry;
}

namespace {
// Straight into the texture's own layout: no second copy of the picture
// while it is converted (several big pictures decode at once at a match's load).
SDL_Surface* DecodePlainPng(const std::vector<std::uint8_t>& bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return nullptr;
  image.format = PNG_FORMAT_BGRA;  // ARGB8888 in memory on a little-endian machine
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(image.width), static_cast<int>(image.height), 32, kFormat);
  // A positive stride asks libpng for rows from the top down, as SDL stores them. The pitch is in
  // bytes, which is also the stride unit for 8-bit channels.
  if (!s || !png_image_finish_read(&image, nullptr, s->pixels, s->pitch, nullptr)) {
    // Needed when the surface could not be made, as the read state from the begin call is then
    // still allocated. After a failed finish there is nothing left to free and the call has no
    // effect.
    png_image_free(&image);
    if (s) SDL_FreeSurface(s);
    return nullptr;
  }
  return s;
}
}  // namespace

// The caller owns the surface returned. On failure the result is null and `error` is filled; on
// success `error` is left alone.
SDL_Surface* DecodePicture(const std::string& file, std::string& error) {
  // Read once: the same bytes are checked, then decoded by either reader.
  std::optional<std::vector<std::uint8_t>> bytes = Files::ReadBytes(file);
  // The byte order DecodePlainPng asks for matches kFormat only on little-endian machines. If that
  // reader fails, SDL_image gets a try at the same bytes.
  if (bytes && SDL_BYTEORDER == SDL_LIL_ENDIAN && ImageCodec::IsPlainPng(*bytes))
    if (SDL_Surface* s = DecodePlainPng(*bytes)) return s;
  // The stream only points into `bytes`, which therefore has to outlive the decoding.
  SDL_RWops* rw = bytes ? SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())) : nullptr;
  // The 1 makes SDL_image close the stream, on failure too. Without bytes IMG_Load tries the path
  // itself, which also sets the error text used below.
  SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : IMG_Load(file.c_str());
  if (!s) {
    error = std::string("Texture could not load ") + file + ": " + IMG_GetError();
    return nullptr;
  }
  s = ToRgba(s);
  if (!s) error = "Texture could not be converted: " + file;
  return s;
}

}  // namespace render

Texture::~Texture() {
  // SDL destroys a renderer's textures along with it, so a handle from an earlier generation must
  // not be destroyed again.
  if (native_ && nativeGeneration_ == Renderer::Internal::generation()) SDL_DestroyTexture(native_);
  if (surface_) SDL_FreeSurface(surface_);
  for (StretchedCopy& c : stretched_) SDL_FreeSurface(c.pixels);
}

// The surface returned stays owned by this texture. It lasts until newer copies push it out or
// WritePixels clears the cache, so callers must not free it or hold on to it.
SDL_Surface* Texture::Stretched(int fromX, int fromY, int fromW, int fromH, int w, int h, FilterMode filter) const {
  if (!surface_ || w <= 0 || h <= 0 || fromW <= 0 || fromH <= 0) return nullptr;
  const int key[7] = {fromX, fromY, fromW, fromH, w, h, static_cast<int>(filter)};
  // Serves as a clock: a copy's `used` is the count at its last request, and the smallest one is
  // the oldest.
  ++stretchUses_;
  for (StretchedCopy& c : stretched_)
    if (std::equal(std::begin(key), std::end(key), c.key)) {
      c.used = stretchUses_;
      return c.pixels;
    }
  SDL_Surface* made = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, kFormat);
  SDL_Rect from{fromX, fromY, fromW, fromH};
  int rc = !made                         ? -1
           : filter == FilterMode::Point ? SDL_SoftStretch(surface_, &from, made, nullptr)
                                         : SDL_SoftStretchLinear(surface_, &from, made, nullptr);
  if (rc != 0) {
    if (made) SDL_FreeSurface(made);
    return nullptr;
  }
  // The least recently drawn goes once the few kept are taken.
  constexpr size_t kKept = 8;
  // Runs only after the new copy succeeded, so a failed stretch costs no kept one. With eight
  // kept, the ninth distinct request replaces the one unused for longest.
  if (stretched_.size() >= kKept) {
    auto oldest = std::min_element(stretched_.begin(), stretched_.end(),
                                   [](const StretchedCopy& a, const StretchedCopy& b) { return a.used < b.used; });
    SDL_FreeSurface(oldest->pixels);
    stretched_.erase(oldest);
  }
  StretchedCopy c;
  c.pixels = made;
  std::copy(std::begin(key), std::end(key), c.key);
  c.used = stretchUses_;
  stretched_.push_back(c);
  return made;
}

// Surfaces are matched by address, and each answer is cached as -1 unknown, 0 no or 1 yes. The
// scan stops at the first pixel whose alpha is below 255.
bool Texture::Opaque(const SDL_Surface* pixels) const {
  auto scan = [](const SDL_Surface* p) {
    for (int y = 0; y < p->h; ++y) {
      const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(p->pixels) + y * p->pitch);
      for (int x = 0; x < p->w; ++x)
        if ((row[x] >> 24) != 0xFF) return 0;
    }
    return 1;
  };
  if (!pixels) return false;
  if (pixels == surface_) {
    if (opaque_ < 0) opaque_ = scan(surface_);
    return opaque_ == 1;
  }
  for (StretchedCopy& c : stretched_)
    if (c.pixels == pixels) {
      if (c.opaque < 0) c.opaque = scan(c.pixels);
      return c.opaque == 1;
    }
  // A surface not held here counts as not opaque.
  return false;
}

std::shared_ptr<Texture> Texture::FromSurface(SDL_Surface* surface, std::string name) {
  surface = ToRgba(surface);
  if (!surface) return nullptr;
  // The constructor is private, which rules out std::make_shared.
  std::shared_ptr<Texture> t(new Texture());
  t->surface_ = surface;
  t->width_ = surface->w;
  t->height_ = surface->h;
  t->name = std::move(name);
  return t;
}

std::shared_ptr<Texture> Texture::Load(std::string_view packagedPath) {
  std::string path = render::FindPackagedFile(packagedPath, {".png", ".jpg", ".jpeg"});
  if (path.empty()) {
    Log::Warning("Texture not found: " + std::string(packagedPath));
    return nullptr;
  }
  auto t = LoadFile(path);
  // Replaces the file path that LoadFile gave as the name.
  if (t) t->name = std::string(packagedPath);
  return t;
}

namespace {
std::atomic<size_t> gMainThreadDecodes{0};
}  // namespace

size_t render::picturesDecodedOnMainThread() { return gMainThreadDecodes; }

std::shared_ptr<Texture> Texture::LoadFile(const std::string& path, std::string* error) {
  if (auto shared = render::FindLoadedPicture(path)) return shared;
  InitImageOnce();
  std::string why;
  // Counted before decoding, so failed decodes count and pictures found in the table do not.
  ++gMainThreadDecodes;
  SDL_Surface* s = render::DecodePicture(path, why);
  if (!s) {
    Log::Warning(why);
    if (error) *error = why;
    return nullptr;
  }
  auto t = FromSurface(s, path);
  render::RememberLoadedPicture(path, t);
  return t;
}

std::shared_ptr<Texture> Texture::LoadFromMemory(const std::vector<std::uint8_t>& bytes, std::string* error) {
  InitImageOnce();
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
  if (!s) {
    std::string why = std::string("Texture could not decode: ") + IMG_GetError();
    Log::Warning(why);
    if (error) *error = why;
    return nullptr;
  }
  return FromSurface(s, "");
}

std::shared_ptr<Texture> Texture::FromRGBA(int width, int height, const std::vector<std::uint8_t>& rgba) {
  // Widened to size_t before multiplying, so large dimensions do not overflow int. Surplus bytes
  // are accepted and ignored.
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
    Log::Error("Texture::FromRGBA: pixel data does not match " + std::to_string(width) + "x" + std::to_string(height));
    return nullptr;
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  // Copied row by row because SDL may pad a surface's rows beyond width * 4 bytes.
  for (int y = 0; y < height; ++y)
    std::memcpy(static_cast<Uint8*>(s->pixels) + y * s->pitch, rgba.data() + static_cast<size_t>(y) * width * 4,
                static_cast<size_t>(width) * 4);
  return FromSurface(s, "");
}

std::shared_ptr<Texture> Texture::Generate(int width, int height, const std::function<Color(int, int)>& pixel) {
  if (width <= 0 || height <= 0) return nullptr;
  std::vector<std::uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  for (int row = 0; row < height; ++row)
    for (int x = 0; x < width; ++x) {
      // Rows are stored from the top while `pixel` counts y from the bottom: at height 4, row 0
      // asks for y = 3.
      Color c = pixel(x, height - 1 - row);
      std::uint8_t* p = &rgba[(static_cast<size_t>(row) * width + x) * 4];
      p[0] = ToByte(c.r);
      p[1] = ToByte(c.g);
      p[2] = ToByte(c.b);
      p[3] = ToByte(c.a);
    }
  return FromRGBA(width, height, rgba);
}

std::shared_ptr<Texture> Texture::CreateStreaming(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kFormat);
  if (!s) return nullptr;
  // A new surface is all zeros, which would be transparent; this makes it opaque black.
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 255));
  auto t = FromSurface(s, "");
  t->streaming_ = true;
  return t;
}

// `argb` must hold height() rows of `pitch` bytes. Surfaces obtained from Stretched earlier are
// freed here.
void Texture::WritePixels(const std::uint32_t* argb, int pitch) {
  if (!surface_ || !argb) return;
  const auto* src = reinterpret_cast<const Uint8*>(argb);
  auto* dst = static_cast<Uint8*>(surface_->pixels);
  const size_t row = static_cast<size_t>(width_) * 4;
  // Equal pitches allow one copy of the whole block; otherwise only the width * 4 bytes of pixels
  // in each row are copied, leaving any padding out.
  if (pitch == surface_->pitch) {
    std::memcpy(dst, src, static_cast<size_t>(pitch) * height_);
  } else {
    for (int y = 0; y < height_; ++y) std::memcpy(dst + y * surface_->pitch, src + static_cast<size_t>(y) * pitch, row);
  }
  nativeStale_ = true;
  // New pixels: the stretched copies and the opacity worked out are stale.
  for (StretchedCopy& c : stretched_) SDL_FreeSurface(c.pixels);
  stretched_.clear();
  opaque_ = -1;
}

Color Texture::GetPixel(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
  // Turns the bottom-up y into a stored row: at height 4, y = 0 reads row 3.
  const Uint8* row = static_cast<const Uint8*>(surface_->pixels) + (height_ - 1 - y) * surface_->pitch;
  Uint32 v = reinterpret_cast<const Uint32*>(row)[x];
  Uint8 r, g, b, a;
  SDL_GetRGBA(v, surface_->format, &r, &g, &b, &a);
  return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

void Texture::PrepareForDrawing() const {
  // Called only for its side effect of creating and filling the GPU copy.
  if (!Renderer::Internal::drawsFromMemory()) Native();
}

SDL_Texture* Texture::Native() const {
  SDL_Renderer* r = Renderer::Internal::renderer();
  if (!r || !surface_) return nullptr;
  std::uint64_t gen = Renderer::Internal::generation();
  // Made anew for the first draw and after a change of renderer. A failed creation leaves native_
  // null, so the next call tries again.
  if (!native_ || nativeGeneration_ != gen) {
    if (streaming_) {
      native_ = SDL_CreateTexture(r, kFormat, SDL_TEXTUREACCESS_STREAMING, width_, height_);
      // A streaming texture starts without the picture, so the upload below must follow.
      nativeStale_ = true;
    } else {
      native_ = SDL_CreateTextureFromSurface(r, surface_);
    }
    nativeGeneration_ = gen;
    if (!native_) {
      Log::Error(std::string("Texture upload failed for ") + name + ": " + SDL_GetError());
      return nullptr;
    }
    SDL_SetTextureBlendMode(native_, SDL_BLENDMODE_BLEND);
    nativeFilter_ = filterMode == FilterMode::Point ? FilterMode::Bilinear : FilterMode::Point;  // force the first set
  }
  if (nativeStale_) {
    SDL_UpdateTexture(native_, nullptr, surface_->pixels, surface_->pitch);
    nativeStale_ = false;
  }
  // filterMode is a public field that may change at any time, so it is compared on each call and
  // SDL is told only of a difference.
  if (nativeFilter_ != filterMode) {
    SDL_SetTextureScaleMode(native_, filterMode == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    nativeFilter_ = filterMode;
  }
  return native_;
}

}  // namespace nf
