// Stretches a canvas's "SafeArea" child over the part of the screen that
// notches and rounded corners leave free, follows changes of orientation,
// resolution and safe area, and answers questions about the screen.
//
// Only the first live helper watches the screen; a safe-area change
// re-anchors every helper. On the desktop a window resize changes the safe
// area too, so there both the resolution and the safe area are watched.
#pragma once
#include <functional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace nf {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

/// What the helper reads of the screen each frame.
struct ScreenState {
  Vec2 size;
  Rect safeArea;
  ScreenOrientation orientation = ScreenOrientation::Portrait;
};

class CanvasHelper : public Component {
 public:
  Handle<Canvas> canvas;
  Handle<RectTransform> rectTransform;
  Handle<RectTransform> safeAreaTransform;

  static inline Event<> onOrientationChange;
  static inline Event<> onResolutionChange;
  static bool isLandscape() { return isLandscape_; }

  /// The first helper's canvas size in canvas units; (0, 0) with no helper.
  static Vec2 GetCanvasSize();
  /// The first "SafeArea" child's size, else GetCanvasSize.
  static Vec2 GetSafeAreaSize();

  /// The screen as the platform reports it; tests put a fake one here.
  static inline std::function<ScreenState()> screenSource;
  /// Phones watch orientation and safe area; everything else resolution and safe area.
  static inline bool mobilePlatform = false;
  static ScreenState ReadScreen();
  /// Forgets the recorded screen (tests).
  static void ResetScreenState();

  void ApplySafeArea();

 protected:
  void Awake() override;
  void Start() override { ApplySafeArea(); }
  void Update() override;
  void OnDestroy() override;

 private:
  static void OrientationChanged(const ScreenState& s);
  static void ResolutionChanged(const ScreenState& s);
  static void SafeAreaChanged(const ScreenState& s);

  static inline std::vector<Handle<CanvasHelper>> canvasHelpers;
  static inline bool screenStateInitialized = false;
  static inline bool isLandscape_ = false;
  static inline ScreenOrientation lastOrientation = ScreenOrientation::Portrait;
  static inline Vec2 lastResolution{};
  static inline Rect lastSafeArea{};
};

}  // namespace nf
