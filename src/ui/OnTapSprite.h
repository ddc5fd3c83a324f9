// A sprite that can be pressed: raises onTap on touch down and onTapUp on
// release, tells its messageObject, and while it is held low on the field
// (world y at or below 0) keeps the running match from reading that press as
// a tap on the note lanes.
//
// Presses are found by testing each new touch against the sprite's box (the
// sprite renderer's sprite, or `size` when set) through the main camera. The
// match asks for all of them to be handled before its own touch handling
// (HandlePresses), so a press on the sprite never also hits a note.
#pragma once
#include <functional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace nf {

class OnTapSprite;

/// What a messageObject's components implement to hear of presses.
class ITapSpriteReceiver {
 public:
  virtual ~ITapSpriteReceiver() = default;
  virtual void OnTapSpriteDown(OnTapSprite& sprite) = 0;
  virtual void OnTapSpriteUp(OnTapSprite& /*sprite*/) {}
};

class OnTapSprite : public Component {
 public:
  Event<> onTap;
  Event<> onTapUp;
  Handle<SceneObject> messageObject;
  /// Box in local units centred on the object; zero uses the sprite's own.
  Vec2 size{0, 0};

  /// The running match's note-touch switch (null when no match runs). A hook
  /// filled in by app/, so this stays below the gameplay code.
  static inline std::function<bool*()> matchNoteTouches;

  /// Handles this frame's presses and releases of every tappable sprite, once
  /// a frame however often it is called.
  static void HandlePresses();

  bool isHeld() const { return finger_ >= 0; }
  /// Whether a world point falls on the sprite.
  bool Contains(Vec3 world) const;

 protected:
  void Update() override { HandlePresses(); }
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Down(int finger);
  void Up();
  static void SetNoteTouches(bool allowed);

  int finger_ = -1;
  static std::vector<OnTapSprite*>& Live();
  static inline long long handledFrame_ = -1;
};

}  // namespace nf
