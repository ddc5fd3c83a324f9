// Layout rectangles of the interface, laid out inside their parent's.
//
// A RectTransform sits beside the object's Transform and is the source of
// truth for where an interface element is: anchors (0..1 of the parent's
// rectangle), pivot (0..1 of its own), anchoredPosition (pivot offset from
// the anchor point) and sizeDelta (size beyond the anchors' span). The
// Transform's localScale scales the element about its pivot; its position
// and rotation are not used by the layout (a whole image is drawn turned by
// its object's rotation, about its centre).
//
// Positions are in canvas units; the root Canvas maps them to screen pixels.
// Nothing is cached: every query walks up to the canvas, so a change to any
// ancestor shows at once.
#pragma once
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace nf {

class Canvas;

enum class RectAxis { Horizontal, Vertical };

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{};
  Vec2 sizeDelta{100, 100};

  /// Maps this element's local units (origin at its pivot) to screen pixels:
  /// screen = origin + scale * local.
  struct Frame {
    Vec2 origin;
    Vec2 scale{1, 1};
    Rect local;  // own rectangle, relative to the pivot
    Vec2 ToScreen(Vec2 p) const { return {origin.x + scale.x * p.x, origin.y + scale.y * p.y}; }
  };
  Frame ComputeFrame() const;

  /// Own rectangle relative to the pivot, in local units.
  Rect rect() const { return ComputeFrame().local; }
  Vec2 size() const {
    Rect r = rect();
    return {r.width, r.height};
  }
  /// The rectangle on screen, in pixels (origin bottom-left).
  Rect ScreenRect() const;
  bool ContainsScreenPoint(Vec2 screen) const { return ScreenRect().Contains(screen); }
  /// Screen pixels to this element's local units (origin at the pivot).
  Vec2 ScreenToLocal(Vec2 screen) const;

  /// Offsets of the lower-left and upper-right corners from their anchors.
  Vec2 offsetMin() const;
  Vec2 offsetMax() const;
  void SetOffsetMin(Vec2 v);
  void SetOffsetMax(Vec2 v);
  /// Sets the size along one axis keeping the anchors.
  void SetSizeWithCurrentAnchors(RectAxis axis, float size);
  /// Anchors spanning the whole parent with no offsets.
  void Stretch();

  RectTransform* parentRect() const;
  /// The canvas this element is drawn by (the top-most Canvas above it), or null.
  Canvas* rootCanvas() const;
};

/// The element's RectTransform, added if it has none.
RectTransform& RectOf(SceneObject& o);
/// Creates an object with a RectTransform under `parent`.
SceneObject* CreateUiObject(std::string name, SceneObject* parent);

}  // namespace nf
