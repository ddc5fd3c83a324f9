/*
 * Builds a small RGBA picture in memory, encodes it to PNG, and checks that the codec reads it
 * back unchanged, refuses unusable input and sorts plain PNGs from the rest. Checker() supplies
 * the pixels for all three tests, so no image files are needed. The last test edits encoded bytes
 * directly and so depends on the fixed start of a PNG: an 8-byte signature, then a 25-byte IHDR
 * chunk.
 */
#include <gtest/gtest.h>

#include "engine/render/ImageCodec.h"

namespace nf {
namespace {

// Alpha alternates between 128 and 255 and green counts the pixels, so lost or premultiplied alpha
// and shifted pixels all show up. Pixel 0, for instance, has red 255 with alpha 128, and
// premultiplying would turn that red into 128.
DecodedImage Checker(int w, int h) {
  DecodedImage img{w, h, std::vector<std::uint8_t>(static_cast<size_t>(w) * h * 4)};
  for (int i = 0; i < w * h; ++i) {
    std::uint8_t v = (i % 3 == 0) ? 255 : 10;
    img.rgba[i * 4 + 0] = v;
    img.rgba[i * 4 + 1] = static_cast<std::uint8_t>(i);
    img.rgba[i * 4 + 2] = 7;
    img.rgba[i * 4 + 3] = (i % 2) ? 255 : 128;
  }
  return img;
}

TEST(ImageCodecTest, PngRoundTripKeepsEveryPixelAndTheHeaderSize) {
  DecodedImage img = Checker(5, 3);
  auto png = ImageCodec::EncodePng(img);
  ASSERT_TRUE(png);
  auto size = ImageCodec::PeekSize(*png);
  ASSERT_TRUE(size);
  EXPECT_EQ(*size, (std::pair<long, long>{5, 3}));
  std::string why;
  auto back = ImageCodec::Decode(*png, 16, why);
  ASSERT_TRUE(back) << why;
  EXPECT_EQ(back->width, 5);
  EXPECT_EQ(back->height, 3);
  EXPECT_EQ(back->rgba, img.rgba);
}

TEST(ImageCodecTest, RefusesWhatIsNoUsablePicture) {
  auto png = ImageCodec::EncodePng(Checker(20, 2));
  ASSERT_TRUE(png);
  std::string why;
  EXPECT_FALSE(ImageCodec::Decode(*png, 19, why));  // wider than allowed
  EXPECT_NE(why.find("20x2"), std::string::npos);
  EXPECT_FALSE(ImageCodec::Decode({}, 100, why));
  EXPECT_EQ(why, "empty body");
  EXPECT_FALSE(ImageCodec::Decode({'{', '}'}, 100, why));
  EXPECT_FALSE(ImageCodec::EncodePng(DecodedImage{2, 2, {1, 2, 3}}));  // wrong pixel count
  EXPECT_FALSE(ImageCodec::PeekSize({0x89, 'P', 'N'}));                // cut off
}

// A PNG with `chunk` (type and data, CRC left zero) put right after IHDR.
std::vector<std::uint8_t> WithChunk(std::vector<std::uint8_t> png, const std::string& type, size_t dataSize) {
  // A chunk length is four big-endian bytes and just the last is filled in, so dataSize must stay
  // below 256.
  std::vector<std::uint8_t> chunk = {0, 0, 0, static_cast<std::uint8_t>(dataSize)};
  chunk.insert(chunk.end(), type.begin(), type.end());
  chunk.resize(chunk.size() + dataSize + 4);
  // 8 bytes of signature plus 25 of IHDR (length 4, type 4, data 13, CRC 4) put the insertion at
  // offset 33.
  png.insert(png.begin() + 8 + 25, chunk.begin(), chunk.end());
  return png;
}

// Only such PNGs go through libpng's simple reader; anything it would read
// other than SDL_image does keeps to SDL_image.
TEST(ImageCodecTest, APlainPngIsEightBitRgbOrRgbaWithNothingThatChangesColours) {
  auto png = ImageCodec::EncodePng(Checker(4, 4));
  ASSERT_TRUE(png);
  auto withIhdrByte = [&](size_t at, std::uint8_t v) {
    auto b = *png;
    // IHDR data starts at offset 16, after the signature, length and type. Within it, byte 8 is
    // the bit depth and byte 9 the colour type.
    b[8 + 8 + at] = v;
    return b;
  };
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
    bool plain;
  } cases[] = {
      {"as encoded", *png, true},
      {"a text chunk", WithChunk(*png, "tEXt", 6), true},
      {"a gamma chunk", WithChunk(*png, "gAMA", 4), false},
      {"a colour profile", WithChunk(*png, "iCCP", 9), false},
      {"a transparency key", WithChunk(*png, "tRNS", 6), false},
      {"16 bits a channel", withIhdrByte(8, 16), false},
      {"a palette", withIhdrByte(9, 3), false},
      {"grey", withIhdrByte(9, 0), false},
      {"RGB", withIhdrByte(9, 2), true},
      {"cut off before the image data", std::vector<std::uint8_t>(png->begin(), png->begin() + 33), false},
      {"no PNG", {'{', '}'}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ImageCodec::IsPlainPng(c.bytes), c.plain);
  }
}

}  // namespace
}  // namespace nf
