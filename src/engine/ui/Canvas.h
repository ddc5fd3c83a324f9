// Screen-space canvases: the root of every interface tree.
//
// A root Canvas covers the whole screen and draws its tree through one of
// the renderer's overlay passes (after the world), ordered by sortingOrder,
// then by creation. Inside a canvas, elements draw depth first in sibling
// order, so later siblings lie on top. Hit-testing walks the same order
// backwards: the topmost element that takes touches is found first, and
// whatever it covers never sees the touch.
//
// Sections: Canvas · CanvasScaler · CanvasGroup · RectMask2D · SafeAreaPanel.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace nf {

class RenderContext;
class Graphic;
class RectTransform;

// ---------------------------------------------------------------------------
class Canvas : public Component {
 public:
  Canvas();
  ~Canvas() override;

  /// Higher draws later (on top) and is hit first.
  int sortingOrder = 0;
  /// Used when the object has no CanvasScaler.
  float scaleFactor = 1;

  /// Screen pixels per canvas unit, from the CanvasScaler when there is one.
  float ScaleFactor() const;
  /// The canvas's size in canvas units (the screen divided by the scale).
  Vec2 size() const;
  /// True for a canvas with no canvas above it; only those draw.
  bool isRootCanvas() const;

  /// Draws this canvas's tree (the overlay pass calls it).
  void Draw(RenderContext& context);

  /// Root canvases that are on, in draw order (bottom first).
  static std::vector<Canvas*> RootCanvases();
  /// Graphics that take touches at a screen point, topmost first.
  static std::vector<Graphic*> RaycastAll(Vec2 screen);
  /// Layout is computed on demand, so this only tells listeners that the
  /// canvases are about to be redrawn with new settings.
  static void ForceUpdateCanvases();
  static Event<>& willRenderCanvases();

  std::uint64_t creationRank() const { return rank_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void AddPass();
  void RemovePass();
  int passId_ = -1;
  int passOrder_ = 0;
  std::uint64_t rank_;
};

// ---------------------------------------------------------------------------
/// Scales a canvas with the screen: ScaleWithScreenSize blends, in log space,
/// between fitting the reference width (match 0) and height (match 1).
class CanvasScaler : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{800, 600};
  float matchWidthOrHeight = 0;
  /// Scale for ConstantPixelSize.
  float scaleFactor = 1;

  /// The scale for a screen of that many pixels.
  float ScaleFor(float screenWidth, float screenHeight) const;
};

// ---------------------------------------------------------------------------
/// Fades a subtree and switches its touches off together.
class CanvasGroup : public Component {
 public:
  float alpha = 1;
  /// Buttons and other controls inside respond to touches.
  bool interactable = true;
  /// Elements inside can be hit at all (false lets touches through).
  bool blocksRaycasts = true;
  /// Ignores the groups above this one.
  bool ignoreParentGroups = false;
};

/// Alpha, interactable and blocksRaycasts of an object after every group
/// above it (and on it) is taken into account.
struct GroupState {
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};
GroupState GroupStateOf(const SceneObject& o);

// ---------------------------------------------------------------------------
/// Clips drawing and touches of its children to its own rectangle.
class RectMask2D : public Component {};

// ---------------------------------------------------------------------------
/// Stretches its object's rectangle over the screen's safe area (the part
/// free of notches), following changes. Put it on a full-size child of a
/// root canvas.
class SafeAreaPanel : public Component {
 public:
  /// The anchors that cover `safe` (pixels) on a screen of that size.
  static void AnchorsFor(Rect safe, float screenWidth, float screenHeight, Vec2& anchorMin, Vec2& anchorMax);
  void Apply();

 protected:
  void Start() override { Apply(); }
  void Update() override;

 private:
  Rect applied_{-1, -1, -1, -1};
  int width_ = -1, height_ = -1;
};

}  // namespace nf
