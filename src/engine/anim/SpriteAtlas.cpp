/*
 * Builds one sprite for each usable SubTexture element of an XML atlas, all drawn from one
 * texture. Load finds the packaged XML, reads it first just to learn where the picture lies, then
 * passes the same text with the loaded texture to Parse, which makes the sprites. Get later turns
 * a name into an index in the sprite list.
 */
#include "engine/anim/SpriteAtlas.h"

#include <pugixml.hpp>

#include <algorithm>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/render/AssetFiles.h"

namespace nf {
namespace {

// Judges the text alone, by whole path components: "img/a..b.png" passes, while "../a.png",
// "/a.png" and an empty string are refused.
bool SafeRelative(const std::string& p) {
  if (p.empty() || p.front() == '/' || p.find('\\') != std::string::npos) return false;
  for (auto& part : std::filesystem::path(p))
    if (part == "..") return false;
  return true;
}

void Fail(std::string* error, const std::string& why) {
  Log::Warning(why);
  if (error) *error = why;
}

}  // namespace

std::shared_ptr<SpriteAtlas> SpriteAtlas::Parse(std::string_view xml, std::shared_ptr<Texture> texture,
                                                std::string* error, Vec2 pivot, float ppu) {
  pugi::xml_document doc;
  pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
  if (!parsed) {
    Fail(error, std::string("Sprite atlas is not valid XML: ") + parsed.description());
    return nullptr;
  }
  auto atlas = std::make_shared<SpriteAtlas>();
  atlas->texture_ = texture;
  atlas->imagePath_ = doc.child("TextureAtlas").attribute("imagePath").as_string();
  float texW = texture ? static_cast<float>(texture->width()) : 0;
  float texH = texture ? static_cast<float>(texture->height()) : 0;
  for (pugi::xpath_node n : doc.select_nodes("//SubTexture")) {
    pugi::xml_node e = n.node();
    std::string name = e.attribute("name").as_string();
    float x = e.attribute("x").as_float(), y = e.attribute("y").as_float();
    float w = e.attribute("width").as_float(), h = e.attribute("height").as_float();
    // pugixml reads a missing attribute as 0, so an entry without width or height also ends here,
    // before the divisions by w and h.
    if (w <= 0 || h <= 0) {
      Log::Warning("Sprite atlas frame '" + name + "' has no size; skipped");
      continue;
    }
    if (e.attribute("rotated").as_bool()) Log::Warning("Sprite atlas frame '" + name + "' is rotated; drawn as stored");
    if (texture && (x < 0 || y < 0 || x + w > texW || y + h > texH)) {
      Log::Warning("Sprite atlas frame '" + name + "' reaches outside its picture; cut to fit");
      // The far edges are taken before x and y are clamped: x -5 with width 20 gives x1 15, then x
      // 0 and width 15.
      float x1 = std::min(x + w, texW), y1 = std::min(y + h, texH);
      x = std::clamp(x, 0.0f, texW);
      y = std::clamp(y, 0.0f, texH);
      w = x1 - x;
      h = y1 - y;
      if (w <= 0 || h <= 0) continue;
    }
    Vec2 p = pivot;
    float fw = e.attribute("frameWidth").as_float(), fh = e.attribute("frameHeight").as_float();
    if (fw > 0 && fh > 0) {
      // The trimmed rect inside the full frame, from the frame's bottom-left.
      float left = -e.attribute("frameX").as_float();
      float bottom = fh + e.attribute("frameY").as_float() - h;
      // For a 90 by 120 rect at left 4, bottom 4 of a 98 by 126 frame, a centre pivot becomes (49
      // - 4) / 90 = 0.5 and (63 - 4) / 120, about 0.49.
      p = {(pivot.x * fw - left) / w, (pivot.y * fh - bottom) / h};
    }
    // The XML counts y down from the top, the rect up from the bottom: in a 512-high picture, y 10
    // and height 100 give 402.
    Rect rect{x, texH - y - h, w, h};
    // The index is the size before the push, so this comes first. A repeated name keeps its
    // earlier index, though its sprite still joins the list.
    atlas->byName_.emplace(name, atlas->sprites_.size());
    atlas->sprites_.push_back(Sprite::Create(texture, rect, p, ppu, name));
  }
  return atlas;
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::Load(std::string_view packagedPath, Vec2 pivot, float ppu) {
  std::string file = render::FindPackagedFile(packagedPath, {".xml"});
  std::string text;
  if (file.empty() || !render::ReadWholeFile(file, text)) {
    Log::Warning("Sprite atlas not found: " + std::string(packagedPath));
    return nullptr;
  }
  pugi::xml_document doc;
  if (!doc.load_buffer(text.data(), text.size())) {
    Log::Warning("Sprite atlas is not valid XML: " + file);
    return nullptr;
  }
  std::string image = doc.child("TextureAtlas").attribute("imagePath").as_string();
  std::filesystem::path dir = std::filesystem::path(file).parent_path();
  std::string imageFile;
  if (!image.empty()) {
    if (!SafeRelative(image)) {
      Log::Warning("Sprite atlas " + file + " names an unsafe picture: " + image);
      return nullptr;
    }
    imageFile = (dir / image).string();
  } else {
    imageFile = (std::filesystem::path(file).replace_extension(".png")).string();
  }
  auto texture = Texture::LoadFile(imageFile);
  if (!texture) return nullptr;
  texture->name = std::string(packagedPath);
  std::string error;
  return Parse(text, texture, &error, pivot, ppu);
}

std::shared_ptr<Sprite> SpriteAtlas::Get(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : sprites_[it->second];
}

}  // namespace nf
