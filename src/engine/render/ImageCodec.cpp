/*
 * Turns picture bytes into tightly packed RGBA rows and back through SDL_image, wholly in memory.
 * Decode first checks the size PeekSize finds in the header, then decodes, measures the surface
 * again and converts it. EncodePng wraps the caller's pixels in a surface and has SDL_image write
 * into a vector through a hand-made SDL_RWops. IsPlainPng walks chunk headers without decoding.
 */
#include "engine/render/ImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace nf {
namespace {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

std::string SizeText(long w, long h) {
  return "picture size " + std::to_string(w) + "x" + std::to_string(h) + " out of range";
}

// EncodePng points data1 at its local vector, which must outlive the stream.
std::vector<std::uint8_t>& Sink(SDL_RWops* c) {
  return *static_cast<std::vector<std::uint8_t>*>(c->hidden.unknown.data1);
}

const std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool HasPngSignature(const std::vector<std::uint8_t>& b) {
  return b.size() >= 8 && std::equal(kPngSignature, kPngSignature + 8, b.begin());
}

// Big-endian unsigned number of `n` bytes at `at` (the caller checks the size).
long BigEndian(const std::vector<std::uint8_t>& b, size_t at, int n) {
  long v = 0;
  for (int i = 0; i < n; ++i) v = (v << 8) | b[at + static_cast<size_t>(i)];
  return v;
}

}  // namespace

bool ImageCodec::IsPlainPng(const std::vector<std::uint8_t>& b) {
  if (!HasPngSignature(b)) return false;
  size_t at = 8;
  // Running out of bytes, or passing 64 chunks, before IDAT counts as not plain.
  for (int chunks = 0; chunks < 64 && at + 8 <= b.size(); ++chunks) {
    size_t length = static_cast<size_t>(BigEndian(b, at, 4));
    std::string type(reinterpret_cast<const char*>(&b[at + 4]), 4);
    if (type == "IDAT") return true;
    if (type == "IHDR") {
      // Chunk data starts at +8 and width and height fill eight bytes, so bit depth is at +16 and
      // colour type at +17 (2 is RGB, 6 is RGBA).
      if (length != 13 || at + 8 + 13 > b.size() || b[at + 16] != 8 || (b[at + 17] != 2 && b[at + 17] != 6))
        return false;
    } else if (type != "bKGD" && type != "pHYs" && type != "tEXt" && type != "zTXt" && type != "iTXt" &&
               type != "tIME") {
      return false;
    }
    // Length, type and CRC add 12 bytes: an IHDR at 8 with 13 data bytes puts the next chunk at
    // 33.
    at += 12 + length;
  }
  return false;
}

std::optional<std::pair<long, long>> ImageCodec::PeekSize(const std::vector<std::uint8_t>& b) {
  auto be = [&](size_t at, int n) { return BigEndian(b, at, n); };
  if (b.size() >= 24 && HasPngSignature(b) && std::memcmp(&b[12], "IHDR", 4) == 0)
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
      // These markers have no length field, so just their two bytes are skipped.
      if (m == 0x01 || (m >= 0xD0 && m <= 0xD8)) {
        at += 2;
        continue;
      }
      if (m == 0xDA || m == 0xD9) return std::nullopt;
      // C4, C8 and CC fall inside the frame range but are not frame headers and carry no size.
      bool frame = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
      if (frame) {
        if (at + 9 > b.size()) return std::nullopt;
        // Height is stored before width, after the length and one precision byte.
        return std::pair{be(at + 7, 2), be(at + 5, 2)};
      }
      // The length counts its own two bytes but not the marker: from 2, a length of 16 leads to
      // 20.
      at += 2 + static_cast<size_t>(be(at + 2, 2));
    }
  }
  return std::nullopt;
}

std::optional<DecodedImage> ImageCodec::Decode(const std::vector<std::uint8_t>& bytes, int maxSide, std::string& why) {
  if (bytes.empty()) {
    why = "empty body";
    return std::nullopt;
  }
  // Formats PeekSize cannot read pass here and are measured after decoding.
  if (auto size = PeekSize(bytes); size && (size->first > maxSide || size->second > maxSide)) {
    why = SizeText(size->first, size->second);
    return std::nullopt;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The 1 makes SDL_image close rw, on failure too.
  SurfacePtr s(rw ? IMG_Load_RW(rw, 1) : nullptr);
  if (!s) {
    why = std::string("not a picture: ") + IMG_GetError();
    return std::nullopt;
  }
  if (s->w <= 0 || s->h <= 0 || s->w > maxSide || s->h > maxSide) {
    why = SizeText(s->w, s->h);
    return std::nullopt;
  }
  // RGBA32 means the byte order R, G, B, A on any machine.
  SurfacePtr rgba(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_RGBA32, 0));
  if (!rgba) {
    why = std::string("could not convert the picture: ") + SDL_GetError();
    return std::nullopt;
  }
  DecodedImage img;
  img.width = rgba->w;
  img.height = rgba->h;
  img.rgba.resize(static_cast<size_t>(img.width) * img.height * 4);
  // Copied row by row because the surface's pitch may exceed width * 4.
  for (int y = 0; y < img.height; ++y)
    std::memcpy(img.rgba.data() + static_cast<size_t>(y) * img.width * 4,
                static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(img.width) * 4);
  return img;
}

std::optional<std::vector<std::uint8_t>> ImageCodec::EncodePng(const DecodedImage& image) {
  if (image.width <= 0 || image.height <= 0 || image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4)
    return std::nullopt;
  // The surface borrows the caller's pixels, so freeing it leaves them alone.
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()), image.width,
                                                  image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32));
  if (!s) return std::nullopt;
  // SDL_image writes PNGs to an SDL_RWops; this one appends to a vector.
  std::vector<std::uint8_t> out;
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return std::nullopt;
  rw->hidden.unknown.data1 = &out;
  rw->size = [](SDL_RWops* c) -> Sint64 { return static_cast<Sint64>(Sink(c).size()); };
  rw->seek = [](SDL_RWops* c, Sint64, int) -> Sint64 { return static_cast<Sint64>(Sink(c).size()); };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* c, const void* p, size_t size, size_t n) -> size_t {
    auto* b = static_cast<const std::uint8_t*>(p);
    Sink(c).insert(Sink(c).end(), b, b + size * n);
    // SDL expects the number of objects written, not bytes.
    return n;
  };
  // Frees the stream alone; the vector stays for the caller.
  rw->close = [](SDL_RWops* c) -> int {
    SDL_FreeRW(c);
    return 0;
  };
  int rc = IMG_SavePNG_RW(s.get(), rw, 1);
  if (rc != 0 || out.empty()) return std::nullopt;
  return out;
}

}  // namespace nf
