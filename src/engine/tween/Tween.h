// Our tween manager: values animated over time, alone or in sequences.
//
//   Tweens::LocalMoveY(box->transform(), -0.18f, 0.1f)
//       ->SetEase(Ease::OutQuad)->OnComplete([=] { ... });
//   auto s = Tweens::Sequence();
//   s->Append(Tweens::Scale(t, 1, 0.1f))->AppendInterval(0.5f)->Append(Tweens::Fade(img, 0, 0.4f));
//   s->SetId("judge");  ...  Tweens::Kill("judge");
//
// Rules worth knowing:
// - A tween captures its start value when it starts (after its delay), and
//   advances once a frame, after the Update pass, by the scaled frame time or,
//   with SetUpdate(true), the unscaled one. A tween made before that pass
//   advances in it by the whole frame time.
// - A tween bound to an object (every factory that takes a transform or a
//   colour target binds it; SetTarget binds others) is killed silently when
//   the object is destroyed and never touches it afterwards.
// - Loops: n > 0 plays n times, -1 forever; Restart jumps back to the start,
//   Yoyo plays back and forth. OnComplete runs once, when the last loop ends
//   or on Complete(); it never runs for a kill without completion.
// - Default ease: Tweens::defaultEase (OutQuad) for value tweens, Linear for
//   sequences, intervals and shakes.
// - Tweens appended to a sequence are driven by it; control the sequence, not
//   them. An endless loop inside a sequence plays once.
//
// Sections: IColorTarget · Tween · Sequence · Tweens (factories and control).
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

namespace nf {

class Object;
class Transform;

/// Anything with a colour (sprite renderers, UI images, texts) for the colour
/// and fade tweens.
class IColorTarget {
 public:
  virtual ~IColorTarget() = default;
  virtual Color GetColor() const = 0;
  virtual void SetColor(Color color) = 0;
};

enum class LoopType { Restart, Yoyo };

class Tween;
class Sequence;
using TweenPtr = std::shared_ptr<Tween>;
using SequencePtr = std::shared_ptr<Sequence>;

// ---------------------------------------------------------------------------
/// One animation on a timeline: delay, then `duration` a loop.
class Tween : public std::enable_shared_from_this<Tween> {
 public:
  virtual ~Tween() = default;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // Settings; each returns the tween for chaining.
  TweenPtr SetEase(Ease ease);
  TweenPtr SetDelay(float seconds);
  TweenPtr SetLoops(int loops, LoopType type = LoopType::Restart);
  TweenPtr SetId(std::string id);
  /// Binds the tween to an object: it dies with it and Kill(target) finds it.
  TweenPtr SetTarget(const Object* target);
  TweenPtr SetUpdate(bool unscaledTime);
  /// The end value is an offset from the start value.
  TweenPtr SetRelative(bool relative = true);
  TweenPtr OnComplete(std::function<void()> callback);
  TweenPtr OnUpdate(std::function<void()> callback);
  /// Runs when the tween ends in any way (completed, killed, target destroyed).
  TweenPtr OnKill(std::function<void()> callback);

  /// Stops the tween where it is; with `complete` it first jumps to the end.
  void Kill(bool complete = false);
  /// Jumps to the end state (the end of the current loop when endless), runs
  /// OnComplete and ends the tween.
  void Complete();
  void Pause() { paused_ = true; }
  void Play() { paused_ = false; }

  bool IsActive() const { return !killed_; }
  bool IsPlaying() const { return !killed_ && !paused_; }
  const std::string& id() const { return id_; }
  const Object* target() const { return target_.get(); }
  float duration() const { return duration_; }
  float delay() const { return delay_; }
  int loops() const { return loops_; }
  /// Seconds played since it was made, delay included.
  double elapsed() const { return position_; }
  /// Loops finished so far.
  int CompletedLoops() const;

 protected:
  explicit Tween(float duration, Ease ease);
  /// Called once, when the tween first starts (after the delay): capture start values.
  virtual void Begin() {}
  /// Shows the state at `eased` (0..1 of the loop, eased) and `local` (seconds into the loop).
  virtual void Apply(float eased, float local) = 0;
  /// A new loop begins (Restart or Yoyo), before it is shown.
  virtual void OnLoopStart() {}
  /// True while the objects it animates still exist.
  bool TargetAlive() const { return !hasTarget_ || target_; }

  float duration_;
  Ease ease_;
  bool relative_ = false;
  bool backward_ = false;  // a Yoyo loop playing back

 private:
  friend class Sequence;
  friend class Tweens;
  // Timeline span: delay plus every loop (one loop when endless).
  double Span() const;
  bool Finished() const { return loops_ >= 0 && position_ >= Span(); }
  /// Moves to `position` (seconds from creation) and shows it.
  void Goto(double position);
  void Show(double t);  // t: seconds after the delay
  void ShowLoopEnd(int loop);
  void Advance(float dt);
  void Finish();  // runs OnComplete and ends
  void End();     // marks killed and runs OnKill

  float delay_ = 0;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  std::string id_;
  Handle<Object> target_;
  bool hasTarget_ = false;
  bool unscaled_ = false;
  bool paused_ = false;
  bool killed_ = false;
  bool started_ = false;
  bool inSequence_ = false;
  double position_ = 0;
  int shownLoop_ = 0;
  std::function<void()> onComplete_, onUpdate_, onKill_;
};

// ---------------------------------------------------------------------------
/// Tweens, pauses and callbacks laid out on one timeline.
class Sequence final : public Tween {
 public:
  /// Adds at the end of the timeline.
  SequencePtr Append(TweenPtr tween);
  /// Starts with the item appended last.
  SequencePtr Join(TweenPtr tween);
  /// Places at a time from the sequence's start.
  SequencePtr Insert(float atTime, TweenPtr tween);
  SequencePtr AppendInterval(float seconds);
  SequencePtr AppendCallback(std::function<void()> callback);
  SequencePtr InsertCallback(float atTime, std::function<void()> callback);

  struct Item {
    float start = 0;
    TweenPtr tween;                  // or null for a callback
    std::function<void()> callback;  // fired when played forwards past `start`
    bool done = false;               // reached its end in the current loop
  };

 protected:
  void Apply(float eased, float local) override;
  void OnLoopStart() override;

 private:
  friend class Tweens;
  Sequence() : Tween(0, Ease::Linear) {}
  SequencePtr Place(float start, TweenPtr tween);
  SequencePtr self() { return std::static_pointer_cast<Sequence>(shared_from_this()); }
  std::vector<Item> items_;
  float lastStart_ = 0;
};

// ---------------------------------------------------------------------------
/// Factories and control of every running tween.
class Tweens {
 public:
  // Transforms (world or local position, whole or one axis; scale; rotation in degrees).
  static TweenPtr Move(Transform& t, Vec3 to, float duration);
  static TweenPtr MoveX(Transform& t, float to, float duration);
  static TweenPtr MoveY(Transform& t, float to, float duration);
  static TweenPtr LocalMove(Transform& t, Vec3 to, float duration);
  static TweenPtr LocalMoveX(Transform& t, float to, float duration);
  static TweenPtr LocalMoveY(Transform& t, float to, float duration);
  static TweenPtr Scale(Transform& t, Vec3 to, float duration);
  static TweenPtr Scale(Transform& t, float to, float duration);
  static TweenPtr Rotate(Transform& t, float toDegrees, float duration);
  static TweenPtr LocalRotate(Transform& t, float toDegrees, float duration);
  /// Shakes the local rotation around its start value and returns to it.
  /// `vibrato` shakes a second; `randomness` 0..180 degrees of direction jitter.
  static TweenPtr ShakeRotation(Transform& t, float duration, float strength = 90, int vibrato = 10,
                                float randomness = 90, bool fadeOut = true);
  // Colours.
  static TweenPtr Color(IColorTarget& target, nf::Color to, float duration);
  static TweenPtr Fade(IColorTarget& target, float alpha, float duration);
  // Any value through a getter and a setter (bind with SetTarget when they reach into an object).
  static TweenPtr To(std::function<float()> get, std::function<void(float)> set, float to, float duration);
  static TweenPtr To(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to, float duration);
  static TweenPtr To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to, float duration);
  static TweenPtr To(std::function<nf::Color()> get, std::function<void(nf::Color)> set, nf::Color to, float duration);
  /// Types `text` out, one visible character (UTF-8 code point) at a time,
  /// through `set`. `<...>` tags are kept whole and open spans are closed, so
  /// every step is well-formed rich text.
  static TweenPtr Text(std::function<void(const std::string&)> set, std::string text, float duration);
  /// Runs `callback` after `delay` seconds (scaled unless SetUpdate(true)).
  static TweenPtr DelayedCall(float delay, std::function<void()> callback);
  static SequencePtr Sequence();

  /// Kill every tween with that id / bound to that object; returns how many.
  static int Kill(std::string_view id, bool complete = false);
  static int Kill(const Object* target, bool complete = false);
  static int Complete(std::string_view id);
  static int Complete(const Object* target);
  static void KillAll(bool complete = false);
  static bool IsTweening(std::string_view id);
  static bool IsTweening(const Object* target);
  /// Running tweens (sequences count once).
  static int Count();

  static inline Ease defaultEase = Ease::OutQuad;

  struct Internal {
    /// Advances every tween one frame; the engine calls it after Update.
    static void Update();
    /// Drops every tween without callbacks (engine shutdown, tests).
    static void Clear();
  };

 private:
  friend class Tween;
  static TweenPtr Register(TweenPtr t);
};

}  // namespace nf
