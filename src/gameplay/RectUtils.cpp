/*
 * Places objects under a parent and fits the height of a rect to a picture's shape. CreateUnder
 * instantiates a template and passes the copy to PlaceUnder. LoadImageInto is a coroutine that
 * fetches, decodes and assigns a picture, then reports through one of two optional callbacks.
 */
#include "gameplay/RectUtils.h"

#include <optional>

#include "engine/core/Scene.h"
#include "engine/net/WebRequest.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "ui/SceneLoading.h"

namespace nf {

namespace {
constexpr int kMaxPictureSide = 4096;
}

Vec2 RectUtils::FitHeightToSprite(Vec2 sizeDelta, Vec2 spriteSize) {
  // Without a width (zero, negative, NaN) there is no shape to follow.
  if (!(spriteSize.x > 0) || spriteSize.y != spriteSize.y) return sizeDelta;
  float width = sizeDelta.x;
  // Width 200 with a 100 by 50 sprite gives 200 by 100.
  return {width, width * spriteSize.y / spriteSize.x};
}

SceneObject* RectUtils::PlaceUnder(SceneObject* object, Vec3 position, Vec3 scale, Transform* parent,
                                   bool keepWorldPosition) {
  if (!object) return nullptr;
  object->transform().SetParent(parent, keepWorldPosition);
  // Set after reparenting, so the given scale and position win over whatever SetParent kept.
  object->transform().localScale = scale;
  if (RectTransform* rect = object->GetComponent<RectTransform>()) {
    rect->anchoredPosition = {position.x, position.y};
    object->transform().localPosition.z = position.z;
    auto near = [](Vec2 a, Vec2 b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) < 1e-10f; };
    // A rect anchored to its parent's opposite corners takes its size from the parent, and a zero
    // sizeDelta makes it match exactly. Anchors count as equal within about 0.00001.
    if (near(rect->anchorMax, {1, 1}) && near(rect->anchorMin, {0, 0})) rect->sizeDelta = {0, 0};
  } else {
    object->transform().localPosition = position;
  }
  return object;
}

SceneObject* RectUtils::CreateUnder(std::string_view templatePath, Vec3 position, Vec3 scale, Transform* parent,
                                    bool keepWorldPosition) {
  SceneObject* copy = Templates::Instantiate(templatePath);
  if (!copy) return nullptr;
  copy->transform().localPosition = {};
  // PlaceUnder never sets rotation, so the template's own would otherwise remain.
  copy->transform().localRotation = 0;
  return PlaceUnder(copy, position, scale, parent, keepWorldPosition);
}

// Handle, path and callbacks are taken by value because the coroutine uses them after the caller
// has moved on.
Task RectUtils::LoadImageInto(Handle<Image> image, std::string imagePath, std::function<void()> completeCb,
                              std::function<void()> failCb, bool showLoading) {
  auto request = WebRequest::Get(imagePath)->Send();
  if (showLoading)
    if (AlphaLoading* overlay = AlphaLoading::Instance()) overlay->StartLoading(0.5f);
  co_await WaitForAsync(request);
  if (showLoading)
    if (AlphaLoading* overlay = AlphaLoading::Instance()) overlay->EndLoading(0.5f);
  // A server's error page comes with a success too: only a decoded picture
  // counts, and one of a sane size.
  std::string why;
  std::optional<DecodedImage> picture;
  if (request->succeeded()) picture = ImageCodec::Decode(request->data(), kMaxPictureSide, why);
  std::shared_ptr<Texture> texture =
      picture && picture->width > 0 ? Texture::FromRGBA(picture->width, picture->height, picture->rgba) : nullptr;
  // The image is checked only after the wait, as it may be gone by then. A failed request, an
  // undecodable picture and a missing image all end in failCb.
  if (!texture || !image) {
    if (failCb) failCb();
    co_return;
  }
  image->sprite = Sprites::FromTexture(texture);
  RectTransform& rect = RectOf(image->gameObject());
  // Keeps the width and derives the height: width 300 with a 600 by 400 texture gives 200.
  rect.sizeDelta.y = rect.sizeDelta.x / static_cast<float>(texture->width()) * static_cast<float>(texture->height());
  if (completeCb) completeCb();
}

}  // namespace nf
