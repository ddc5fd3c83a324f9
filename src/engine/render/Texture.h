// Pictures in memory, uploaded to the current renderer when first drawn.
// Pixel coordinates follow the game's convention: origin at the bottom-left.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

struct SDL_Surface;
struct SDL_Texture;

namespace nf {

enum class FilterMode { Point, Bilinear };

/// A decoded RGBA picture. Keeps its pixels so it survives a renderer being
/// replaced (each test makes a fresh engine) and so pixels can be read back.
class PictureRequest;

class Texture {
 public:
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  /// Packaged picture by path without extension ("chars/bf"): .png then .jpg.
  /// Missing or broken files give null and one log line.
  static std::shared_ptr<Texture> Load(std::string_view packagedPath);
  /// A file already loaded (and still held somewhere) is shared, not read again.
  static std::shared_ptr<Texture> LoadFile(const std::string& path, std::string* error = nullptr);
  /// Decodes packaged pictures (paths as Load takes them) on worker threads,
  /// several at once; the request completes on the main thread at a later
  /// frame, or on the fixed clock (headless) before this returns, so a
  /// headless run loses no frame to it. While it holds them, Load of the
  /// same paths shares them.
  static std::shared_ptr<PictureRequest> LoadAsync(const std::vector<std::string>& packagedPaths);
  /// The same decoded side by side on worker threads, but complete before it
  /// returns (for a caller that cannot wait across frames).
  static std::shared_ptr<PictureRequest> LoadAll(const std::vector<std::string>& packagedPaths);
  static std::shared_ptr<Texture> LoadFromMemory(const std::vector<std::uint8_t>& bytes, std::string* error = nullptr);
  /// `rgba` holds width*height*4 bytes, rows from the top down (file order).
  static std::shared_ptr<Texture> FromRGBA(int width, int height, const std::vector<std::uint8_t>& rgba);
  /// Fills each pixel from `pixel(x, y)`, y counted from the bottom.
  static std::shared_ptr<Texture> Generate(int width, int height, const std::function<Color(int x, int y)>& pixel);
  /// A picture whose pixels change every few frames (video): black until
  /// written, uploaded as a streaming texture.
  static std::shared_ptr<Texture> CreateStreaming(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  /// Pixel at (x, y) from the bottom-left; clear outside the picture.
  Color GetPixel(int x, int y) const;

  std::string name;
  FilterMode filterMode = FilterMode::Bilinear;

  // Engine-only: takes ownership of the surface (any format; converted to RGBA).
  static std::shared_ptr<Texture> FromSurface(SDL_Surface* surface, std::string name);
  /// The GPU copy for the current renderer, made on first use; null without one.
  SDL_Texture* Native() const;
  /// Makes the GPU copy now, so a loader can spread big uploads over frames
  /// instead of the first frame that draws them taking them all. Nothing
  /// where frames are drawn from memory (headless).
  void PrepareForDrawing() const;
  /// The pixels in memory (ARGB8888, rows top-down); our own blits read them.
  SDL_Surface* Surface() const { return surface_; }
  /// The pixels of `from` (top-down rect) stretched to w x h the way SDL's
  /// software renderer stretches them with `filter` (bilinear, or nearest
  /// for Point). A few recent ones are kept, so a label drawn at one size or
  /// a singer's animation frames are stretched once, not every frame.
  SDL_Surface* Stretched(int fromX, int fromY, int fromW, int fromH, int w, int h,
                         FilterMode filter = FilterMode::Bilinear) const;
  /// Whether every pixel of `pixels` (Surface() or one Stretched() gave) is
  /// opaque; worked out once a picture.
  bool Opaque(const SDL_Surface* pixels) const;
  /// Replaces every pixel (ARGB8888, rows top-down, `pitch` bytes a row); the
  /// GPU copy is refreshed when next drawn.
  void WritePixels(const std::uint32_t* argb, int pitch);

 private:
  Texture() = default;
  SDL_Surface* surface_ = nullptr;  // ARGB8888
  int width_ = 0, height_ = 0;
  mutable SDL_Texture* native_ = nullptr;
  mutable std::uint64_t nativeGeneration_ = 0;
  mutable FilterMode nativeFilter_ = FilterMode::Bilinear;
  struct StretchedCopy {
    SDL_Surface* pixels = nullptr;
    int key[7] = {};  // from x, y, w, h; size w, h; filter
    std::uint64_t used = 0;
    int opaque = -1;  // unknown until asked
  };
  mutable int opaque_ = -1;
  mutable std::vector<StretchedCopy> stretched_;
  mutable std::uint64_t stretchUses_ = 0;
  bool streaming_ = false;
  mutable bool nativeStale_ = false;
};

}  // namespace nf
