#include <gtest/gtest.h>

#include "engine/render/ImageCodec.h"

namespace nf {
namespace {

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
  EXPECT_FALSE(ImageCodec::PeekSize({0x89, 'P', 'N'}));                 // cut off
}

}  // namespace
}  // namespace nf
