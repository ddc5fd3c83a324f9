// Pictures as bytes: decoding PNG/JPEG (and the other formats SDL_image knows
// by content) to RGBA and encoding RGBA as PNG, without a texture. Used for
// downloaded pictures, which are checked before anything is kept.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace nf {

/// A decoded picture: RGBA, 8 bits a channel, rows top to bottom.
struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

class ImageCodec {
 public:
  /// Width and height a PNG or JPEG header claims, read without decoding;
  /// nothing for other or cut-off data.
  static std::optional<std::pair<long, long>> PeekSize(const std::vector<std::uint8_t>& bytes);
  /// Whether a PNG is 8-bit RGB or RGBA with no chunk before its image data
  /// that changes colours (gamma, profiles, transparency keys): libpng's simple
  /// reader then gives exactly the pixels SDL_image does.
  static bool IsPlainPng(const std::vector<std::uint8_t>& bytes);
  /// Decodes to RGBA. A picture wider or taller than maxSide is refused before
  /// it is decoded when its header says so (a few bytes can claim a huge one).
  /// Nothing, with the reason in `why`, for anything that is not a usable picture.
  static std::optional<DecodedImage> Decode(const std::vector<std::uint8_t>& bytes, int maxSide, std::string& why);
  /// PNG bytes of the picture; nothing when it cannot be encoded.
  static std::optional<std::vector<std::uint8_t>> EncodePng(const DecodedImage& image);
};

}  // namespace nf
