// Sprite sheets described by an XML texture atlas:
//   <TextureAtlas imagePath="bf.png">
//     <SubTexture name="idle0000" x="0" y="0" width="90" height="120"
//                 frameX="-4" frameY="-2" frameWidth="98" frameHeight="126"/>
// x and y count from the picture's top-left, as sheet packers write them.
// A trimmed frame (frameX/frameY/frameWidth/frameHeight) gets its pivot moved
// so that it lands where it lay in the untrimmed frame.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace nf {

class SpriteAtlas {
 public:
  /// Packaged atlas by path without extension ("chars/bf" -> chars/bf.xml,
  /// picture beside it). `pivot` is the pivot within the untrimmed frame.
  /// Null (and one log line) when the XML or its picture is missing or broken.
  static std::shared_ptr<SpriteAtlas> Load(std::string_view packagedPath, Vec2 pivot = {0.5f, 0.5f},
                                           float pixelsPerUnit = 100);
  /// Reads the XML against an already loaded picture.
  static std::shared_ptr<SpriteAtlas> Parse(std::string_view xml, std::shared_ptr<Texture> texture,
                                            std::string* error = nullptr, Vec2 pivot = {0.5f, 0.5f},
                                            float pixelsPerUnit = 100);

  /// The first frame of that name, or null.
  std::shared_ptr<Sprite> Get(std::string_view name) const;
  /// Every frame in document order.
  const std::vector<std::shared_ptr<Sprite>>& sprites() const { return sprites_; }
  /// The imagePath attribute as written.
  const std::string& imagePath() const { return imagePath_; }
  const std::shared_ptr<Texture>& texture() const { return texture_; }

 private:
  std::shared_ptr<Texture> texture_;
  std::string imagePath_;
  std::vector<std::shared_ptr<Sprite>> sprites_;
  std::unordered_map<std::string, size_t> byName_;
};

}  // namespace nf
