// 2D box colliders and trigger contacts, enough for stage effects: once a
// fixed step every pair of enabled colliders of different objects, at least
// one of them a trigger, is tested for overlap, and the components of both
// objects that implement ITriggerListener hear when a contact begins and ends.
//
// Boxes are axis-aligned: the collider's offset follows the transform, its
// size follows the lossy scale, rotation is ignored. Touching edges count as
// overlapping. A contact also ends when either collider is disabled or
// destroyed, so a listener never stays "inside" something gone.
#pragma once
#include <vector>

#include "engine/core/Object.h"

namespace nf {

class BoxCollider2D;

/// Implemented by components that react to trigger contacts of their object.
class ITriggerListener {
 public:
  virtual ~ITriggerListener() = default;
  virtual void OnTriggerEnter2D(BoxCollider2D& other) = 0;
  virtual void OnTriggerExit2D(BoxCollider2D& /*other*/) {}
};

/// Axis-aligned box in world space around its object.
class BoxCollider2D : public Component {
 public:
  Vec2 size{1, 1};
  Vec2 offset{0, 0};
  bool isTrigger = false;

  /// World rectangle (lower-left corner and size).
  Rect bounds() const;
  bool OverlapPoint(Vec2 worldPoint) const { return bounds().Contains(worldPoint); }

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

class Physics2D {
 public:
  /// Enabled colliders whose box holds the point, in the order they were enabled.
  static std::vector<BoxCollider2D*> OverlapPointAll(Vec2 worldPoint);
  /// Contacts that are currently open.
  static int contactCount();

  struct Internal {
    /// Tests overlaps and raises enter and exit; the engine calls it every fixed step.
    static void Step();
    static void Clear();
  };
};

}  // namespace nf
