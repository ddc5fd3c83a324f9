// One short message: it appears low on the screen, drifts 50 units up over
// 2.5 s (out-quad) and goes back to its cache. Its background is fitted to
// the text once the text has laid itself out.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace nf {

/// Where a finished toast goes back to.
class ToastCache {
 public:
  virtual ~ToastCache() = default;
  virtual void backToCache(SceneObject* toast) = 0;
};

class Toast : public Component {
 public:
  static constexpr float kRise = 50;
  static constexpr float kRiseSeconds = 2.5f;
  /// Padding of the background around the text, in canvas units.
  static constexpr float kPadding = 10;

  Handle<Text> text;
  Handle<RectTransform> layoutRect;
  std::string infoText;
  float startPosition = -400.0f;
  ToastCache* cache = nullptr;
  std::function<void()> onDone;

  void showToast(ToastCache* cache, const std::string& message, std::function<void()> onDone);
  void OnComplete();

  /// Builds the built-in "Toast" template (a background and a text).
  static void RegisterTemplate();

 private:
  void FitBackground();
};

}  // namespace nf
