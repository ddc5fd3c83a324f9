/*
 * Builds sprites and fills in their defaults: Load finds a packaged texture, FromTexture covers
 * the whole of it, and Create sets the fields.
 */
#include "engine/render/Sprite.h"

#include "engine/core/Log.h"

namespace nf {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot, float pixelsPerUnit,
                                       std::string name) {
  auto s = std::make_shared<Sprite>();
  s->texture = std::move(texture);
  s->rect = rect;
  s->pivot = pivot;
  // Zero or negative falls back to 100, because worldSize divides by this value.
  s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
  s->name = std::move(name);
  return s;
}

std::shared_ptr<Sprite> Sprites::FromTexture(std::shared_ptr<Texture> texture, Vec2 pivot, float pixelsPerUnit) {
  if (!texture) return nullptr;
  Rect whole{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  // Copied first, since the texture is moved away in the next call.
  std::string name = texture->name;
  return Sprite::Create(std::move(texture), whole, pivot, pixelsPerUnit, std::move(name));
}

std::shared_ptr<Sprite> Sprites::Load(std::string_view packagedPath) {
  auto texture = Texture::Load(packagedPath);
  if (!texture) return nullptr;
  auto s = FromTexture(texture);
  // "chars/bf" gives the name "bf"; a path without a slash is kept whole.
  size_t slash = packagedPath.rfind('/');
  s->name = std::string(slash == std::string_view::npos ? packagedPath : packagedPath.substr(slash + 1));
  return s;
}

}  // namespace nf
