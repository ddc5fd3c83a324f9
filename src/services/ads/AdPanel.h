// The on-screen panel of a simulated advert: a canvas above every screen of
// the game. The full-screen kind covers the screen with an image that takes
// every touch (nothing under it can be pressed while it shows), a title, the
// seconds left and a close button; the banner kind is a strip along the
// bottom edge.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace nf {

class Button;
class Image;
class RectTransform;
class Text;

class AdPanel : public Component {
 public:
  /// Above the loading screens, which an advert may be shown over.
  static constexpr int kSortingOrder = 1000;

  /// A full-screen advert; `onClose` runs when its close button is clicked.
  static AdPanel* ShowFullScreen(const std::string& title, const std::string& detail, double endsAt,
                                 std::function<void()> onClose);
  /// A bottom strip `heightPixels` tall.
  static AdPanel* ShowBanner(const std::string& title, float heightPixels);

  std::string detail;
  bool bottomBanner = false;
  /// Real time at which a full-screen panel ends; shown as seconds left.
  double endsAt = 0;
  std::function<void()> onClose;

  void SetBannerHeight(float pixels);
  /// The close button's rectangle in screen pixels (full-screen panels).
  Rect CloseButtonRect() const;
  Handle<Image> background;
  Handle<Text> titleText;
  Handle<Text> detailText;
  Handle<Button> closeButton;

 protected:
  void Update() override;

 private:
  static AdPanel* MakeRoot(const char* name);
  void Layout();
  float bannerHeight_ = 0;
};

}  // namespace nf
