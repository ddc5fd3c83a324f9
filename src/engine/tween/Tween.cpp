/*
 * Animates values over time. Factory functions put tweens on one shared list, and a per-frame
 * Update advances them until they finish or are killed. A step passes from Advance to Goto, which
 * handles the delay, then to Show, which works out the loop and local time and calls the
 * subclass's Apply. A sequence is itself a tween whose Apply positions its children, so a placed
 * child leaves the shared list. Callbacks may create, kill or release tweens, which is why the
 * code works on snapshots and copies and checks killed_ again after calls.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace nf {
namespace {

// Slack in seconds for comparing positions, so that accumulated rounding does not leave a tween
// just short of its end.
constexpr double kEps = 1e-6;

struct Manager {
  std::vector<TweenPtr> tweens;  // top-level tweens, creation order
  // The shift-and-xor generator needs a nonzero state; from zero it would return zero forever.
  std::uint64_t rng = 0x9E3779B97F4A7C15ull;
};

Manager& M() {
  static Manager m;
  return m;
}

// Shakes draw from their own generator so they never disturb game randomness
// and repeat exactly from one run to the next.
float Random01() {
  std::uint64_t& x = M().rng;
  x ^= x << 13;
  x ^= x >> 7;
  x ^= x << 17;
  // Takes the top 24 bits, which a float holds exactly, so the result is at least 0 and stays
  // below 1.
  return static_cast<float>((x >> 40) & 0xFFFFFF) / static_cast<float>(0x1000000);
}

void Call(const std::function<void()>& f) {
  if (!f) return;
  auto copy = f;  // the callback may replace or free the original
  copy();
}

float LerpValue(float a, float b, float t) { return a + (b - a) * t; }
Vec2 LerpValue(Vec2 a, Vec2 b, float t) { return {LerpValue(a.x, b.x, t), LerpValue(a.y, b.y, t)}; }
Vec3 LerpValue(Vec3 a, Vec3 b, float t) {
  return {LerpValue(a.x, b.x, t), LerpValue(a.y, b.y, t), LerpValue(a.z, b.z, t)};
}
Color LerpValue(Color a, Color b, float t) {
  return {LerpValue(a.r, b.r, t), LerpValue(a.g, b.g, t), LerpValue(a.b, b.b, t), LerpValue(a.a, b.a, t)};
}
float AddValue(float a, float b) { return a + b; }
Vec2 AddValue(Vec2 a, Vec2 b) { return a + b; }
Vec3 AddValue(Vec3 a, Vec3 b) { return a + b; }
Color AddValue(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }

/// A value moved from its start (read when the tween starts) to an end.
template <class T>
class ValueTween final : public Tween {
 public:
  ValueTween(std::function<T()> get, std::function<void(T)> set, T to, float duration)
      : Tween(duration, Tweens::defaultEase), get_(std::move(get)), set_(std::move(set)), to_(to) {}

 protected:
  // Runs once per tween, on the first Show after the delay, so the start is the value at that
  // moment and not at creation. A relative end becomes absolute here: start 3 and end 2 give 5.
  // Later loops and rewinds reuse both values.
  void Begin() override {
    if (!TargetAlive() || !get_) return;
    from_ = get_();
    if (relative_) to_ = AddValue(from_, to_);
  }
  void Apply(float eased, float) override {
    if (TargetAlive() && set_) set_(LerpValue(from_, to_, eased));
  }

 private:
  std::function<T()> get_;
  std::function<void(T)> set_;
  T from_{};
  T to_;
};

/// Local rotation shaken around its start along a path drawn at the start.
class ShakeTween final : public Tween {
 public:
  ShakeTween(Transform& t, float duration, float strength, int vibrato, float randomness, bool fadeOut)
      : Tween(duration, Ease::Linear),
        transform_(&t),
        strength_(strength),
        vibrato_(vibrato),
        randomness_(Clamp(randomness, 0, 180)),
        fadeOut_(fadeOut) {}

 protected:
  // Builds the path as a zero, n swings and a closing zero. With vibrato 10 and duration 0.5, n is
  // 5, and fading out scales the swings by 1, 0.8, 0.6, 0.4 and 0.2.
  void Begin() override {
    if (!TargetAlive()) return;
    start_ = transform_->localRotation;
    int n = std::max(2, static_cast<int>(std::lround(vibrato_ * duration_)));
    points_.assign(1, 0.0f);
    for (int i = 0; i < n; ++i) {
      float amplitude = strength_ * (fadeOut_ ? static_cast<float>(n - i) / static_cast<float>(n) : 1.0f);
      // Swings alternate between 0 and 180 degrees, whose cosines are 1 and -1. The random part
      // turns the angle by up to randomness_ either way, which shrinks a swing or, beyond 90
      // degrees, can flip its side.
      float angle = (i % 2 ? 180.0f : 0.0f) + (Random01() * 2 - 1) * randomness_;
      points_.push_back(amplitude * std::cos(angle * Deg2Rad));
    }
    points_.push_back(0.0f);  // always settle back where it started
  }
  // Follows the local time and ignores the eased value, so SetEase does not change a shake.
  void Apply(float, float local) override {
    if (!TargetAlive() || points_.size() < 2) return;
    float u = duration_ > 0 ? Clamp01(local / duration_) : 1.0f;
    float x = u * static_cast<float>(points_.size() - 1);
    // At the very end x equals the last index; the limit keeps i + 1 inside the path.
    size_t i = std::min(points_.size() - 2, static_cast<size_t>(x));
    float offset = LerpValue(points_[i], points_[i + 1], x - static_cast<float>(i));
    transform_->localRotation = start_ + offset;
  }

 private:
  Transform* transform_;
  float strength_;
  int vibrato_;
  float randomness_;
  bool fadeOut_;
  float start_ = 0;
  std::vector<float> points_;
};

/// Text typed out one visible code point at a time, keeping tags whole.
class TextTween final : public Tween {
 public:
  // The text is cut into tokens once, up front, so a step only has to count them.
  TextTween(std::function<void(const std::string&)> set, std::string text, float duration)
      : Tween(duration, Ease::Linear), set_(std::move(set)), text_(std::move(text)) {
    Split();
  }

 protected:
  void Apply(float eased, float) override {
    if (!TargetAlive() || !set_) return;
    // The small addition keeps a product such as 2.99999 from being floored to 2 when three
    // characters are due.
    int n = eased >= 1 ? visible_ : std::min(visible_, static_cast<int>(std::floor(eased * visible_ + 1e-4f)));
    // Calls the setter only when the count changes. As shown_ starts at -1, a first step with no
    // characters still clears the old text.
    if (n == shown_) return;
    shown_ = n;
    set_(Prefix(n));
  }

 private:
  struct Token {
    size_t begin, length;
    bool tag;
  };

  void Split() {
    size_t i = 0;
    while (i < text_.size()) {
      if (text_[i] == '<') {
        size_t close = text_.find('>', i + 1);
        size_t nextOpen = text_.find('<', i + 1);
        // A '<' opens a tag only if a '>' follows within 64 bytes with no other '<' between them.
        // Otherwise it is an ordinary visible character, as in "a < b".
        if (close != std::string::npos && close - i <= 64 && (nextOpen == std::string::npos || nextOpen > close)) {
          tokens_.push_back({i, close - i + 1, true});
          i = close + 1;
          continue;
        }
      }
      // Takes in the UTF-8 continuation bytes (10xxxxxx), so a character of several bytes is not
      // split.
      size_t len = 1;
      while (i + len < text_.size() && (static_cast<unsigned char>(text_[i + len]) & 0xC0) == 0x80) ++len;
      tokens_.push_back({i, len, false});
      ++visible_;
      i += len;
    }
  }

  // The first n visible characters with the tags among them; spans still
  // open at the cut are closed so the text stays well-formed.
  std::string Prefix(int n) const {
    if (n >= visible_) return text_;
    std::string out;
    std::vector<std::string> open;
    int seen = 0;
    for (const Token& t : tokens_) {
      // Stops before any tag that follows the last wanted character. For "<b>Hi</b>" and n = 1 the
      // loop leaves "<b>H", and the closing step below adds "</b>".
      if (seen == n) break;
      out.append(text_, t.begin, t.length);
      if (!t.tag) {
        ++seen;
        continue;
      }
      std::string_view tag(text_.data() + t.begin + 1, t.length - 2);
      if (!tag.empty() && tag[0] == '/') {
        // A closing tag ends the innermost open span without comparing names, so tags are expected
        // to nest properly.
        if (!open.empty()) open.pop_back();
      } else if (!tag.empty() && tag.back() != '/') {
        // Keeps the bare name for the closing tag: "color=red" is closed as "color". Tags ending
        // in '/' open nothing and are not stored.
        open.emplace_back(tag.substr(0, tag.find_first_of("= ")));
      }
    }
    for (auto it = open.rbegin(); it != open.rend(); ++it) out += "</" + *it + ">";
    return out;
  }

  std::function<void(const std::string&)> set_;
  std::string text_;
  std::vector<Token> tokens_;
  int visible_ = 0;
  int shown_ = -1;
};

template <class T>
TweenPtr MakeValue(std::function<T()> get, std::function<void(T)> set, T to, float duration) {
  return std::make_shared<ValueTween<T>>(std::move(get), std::move(set), to, duration);
}

TweenPtr Bind(TweenPtr t, Transform& tr) {
  t->SetTarget(&tr.gameObject());
  return t;
}

TweenPtr Bind(TweenPtr t, IColorTarget& target) {
  // A colour target that is not an Object leaves the tween without a target, so its owner must end
  // the tween before the colour target goes away.
  if (auto* o = dynamic_cast<const Object*>(&target)) t->SetTarget(o);
  return t;
}

}  // namespace

// ---------------------------------------------------------------------------
Tween::Tween(float duration, Ease ease) : duration_(std::max(0.0f, duration)), ease_(ease) {}

TweenPtr Tween::SetEase(Ease ease) {
  ease_ = ease;
  return shared_from_this();
}
TweenPtr Tween::SetDelay(float seconds) {
  delay_ = std::max(0.0f, seconds);
  return shared_from_this();
}
TweenPtr Tween::SetLoops(int loops, LoopType type) {
  // Any negative count means endless and is stored as -1; 0 becomes 1.
  loops_ = loops < 0 ? -1 : std::max(1, loops);
  loopType_ = type;
  return shared_from_this();
}
TweenPtr Tween::SetId(std::string id) {
  id_ = std::move(id);
  return shared_from_this();
}
TweenPtr Tween::SetTarget(const Object* target) {
  target_.Reset(const_cast<Object*>(target));
  hasTarget_ = target != nullptr;
  return shared_from_this();
}
TweenPtr Tween::SetUpdate(bool unscaledTime) {
  unscaled_ = unscaledTime;
  return shared_from_this();
}
TweenPtr Tween::SetRelative(bool relative) {
  relative_ = relative;
  return shared_from_this();
}
TweenPtr Tween::OnComplete(std::function<void()> callback) {
  onComplete_ = std::move(callback);
  return shared_from_this();
}
TweenPtr Tween::OnUpdate(std::function<void()> callback) {
  onUpdate_ = std::move(callback);
  return shared_from_this();
}
TweenPtr Tween::OnKill(std::function<void()> callback) {
  onKill_ = std::move(callback);
  return shared_from_this();
}

// Delay plus all loops, with an endless tween counted as one loop. A delay of 0.5, a duration of 1
// and 3 loops give 3.5. The delay comes once, not before each loop.
double Tween::Span() const { return delay_ + static_cast<double>(duration_) * (loops_ < 0 ? 1 : loops_); }

int Tween::CompletedLoops() const {
  if (!started_) return 0;
  double t = position_ - delay_;
  if (duration_ <= 0) return loops_ < 0 ? 0 : loops_;
  // The slack counts a loop as completed when rounding leaves t just below a multiple of the
  // duration.
  int n = static_cast<int>(std::floor(t / duration_ + kEps));
  return loops_ < 0 ? n : std::min(n, loops_);
}

// Moves to an absolute position counted from the start of the delay. During the delay an unstarted
// tween is left alone, so its start value is not read yet.
void Tween::Goto(double position) {
  position_ = position;
  if (position + kEps < delay_) {
    if (started_) Show(0);  // rewound by a sequence to before its delay
    return;
  }
  Show(std::max(0.0, position - delay_));
}

// Displays the tween at t seconds after its delay. The order matters: Begin first, then the end of
// the loop being left, then OnLoopStart for the new one, and last the new value.
void Tween::Show(double t) {
  if (!started_) {
    started_ = true;
    Begin();
  }
  int loop = 0;
  double local = 0;
  if (duration_ <= 0) {
    // A tween without duration jumps straight to its last loop, which decides whether a Yoyo ends
    // at its target or back at its start.
    loop = loops_ < 0 ? 0 : loops_ - 1;
    local = 0;
  } else if (loops_ >= 0 && t >= static_cast<double>(duration_) * loops_ - kEps) {
    // Pins the end to the last loop. With duration 1 and 2 loops, t = 2 would otherwise divide
    // into loop 2 at time 0 and snap back to the start.
    loop = loops_ - 1;
    local = duration_;
  } else {
    loop = static_cast<int>(std::floor(t / duration_));
    local = t - static_cast<double>(loop) * duration_;
  }
  if (loop != shownLoop_) {
    // Close the loop we were in so its end is seen (callbacks, end values).
    if (loop > shownLoop_) ShowLoopEnd(shownLoop_);
    // Showing the end of a sequence's loop can run callbacks that kill it. If a step jumps over
    // several loops, only the end of the one last shown is displayed.
    if (killed_) return;
    shownLoop_ = loop;
    OnLoopStart();
  }
  backward_ = loopType_ == LoopType::Yoyo && loop % 2 == 1;
  // Odd Yoyo loops mirror the time before easing, so the way back retraces the same curve in
  // reverse.
  float l = static_cast<float>(backward_ ? duration_ - local : local);
  float eased = duration_ > 0 ? EaseValue(ease_, l / duration_) : (backward_ ? 0.0f : 1.0f);
  Apply(eased, l);
}

void Tween::ShowLoopEnd(int loop) {
  // A backward loop ends at the start value, a forward one at the target.
  backward_ = loopType_ == LoopType::Yoyo && loop % 2 == 1;
  float l = backward_ ? 0.0f : duration_;
  Apply(backward_ ? 0.0f : 1.0f, l);
}

void Tween::Advance(float dt) { Goto(position_ + std::max(0.0f, dt)); }

void Tween::End() {
  if (killed_) return;
  // Set before onKill runs, so a Kill made from that callback returns at once. Dropping the other
  // callbacks also releases whatever they captured, including a pointer back to this tween.
  killed_ = true;
  auto onKill = std::move(onKill_);
  onComplete_ = nullptr;
  onUpdate_ = nullptr;
  if (onKill) onKill();
}

void Tween::Finish() {
  if (killed_) return;
  // Taken out of the tween first, so it cannot run again if the callback itself calls Complete.
  // onKill follows through End, which means a normal finish triggers both callbacks.
  auto onComplete = std::move(onComplete_);
  if (onComplete) onComplete();
  End();
}

// Jumps to the final value and then finishes. An endless tween has no final value, so it shows the
// end of its current loop. If the target is gone the value is skipped, but the callbacks still
// run.
void Tween::Complete() {
  if (killed_) return;
  if (TargetAlive()) {
    if (loops_ < 0) {
      if (!started_) Goto(delay_);
      if (!killed_) ShowLoopEnd(shownLoop_);
    } else {
      Goto(Span());
    }
  }
  Finish();
}

void Tween::Kill(bool complete) {
  if (complete)
    Complete();
  else
    End();
}

// ---------------------------------------------------------------------------
SequencePtr Sequence::Place(float start, TweenPtr tween) {
  // Null, the sequence itself and a tween already placed elsewhere are ignored, leaving the
  // sequence unchanged.
  if (!tween || tween.get() == this || tween->inSequence_) return self();
  tween->inSequence_ = true;
  // From here on the sequence drives the child; if it stayed on the shared list, Update would
  // advance it a second time.
  std::erase(M().tweens, tween);
  // The span is read now, so set the child's delay and loops before adding it; later changes do
  // not lengthen the sequence.
  float end = start + static_cast<float>(tween->Span());
  items_.push_back({start, std::move(tween), nullptr, false});
  lastStart_ = start;
  duration_ = std::max(duration_, end);
  return self();
}

// Append starts at the current end, Join at the start of the tween placed last. Appending 1 s and
// then 2 s gives starts 0 and 1 and a length of 3; joining 3 s then starts at 1 and stretches the
// length to 4. Intervals and callbacks do not move the point Join uses.
SequencePtr Sequence::Append(TweenPtr tween) { return Place(duration_, std::move(tween)); }
SequencePtr Sequence::Join(TweenPtr tween) { return Place(lastStart_, std::move(tween)); }
SequencePtr Sequence::Insert(float atTime, TweenPtr tween) { return Place(std::max(0.0f, atTime), std::move(tween)); }
SequencePtr Sequence::AppendInterval(float seconds) {
  duration_ += std::max(0.0f, seconds);
  return self();
}
SequencePtr Sequence::AppendCallback(std::function<void()> callback) {
  return InsertCallback(duration_, std::move(callback));
}
SequencePtr Sequence::InsertCallback(float atTime, std::function<void()> callback) {
  items_.push_back({std::max(0.0f, atTime), nullptr, std::move(callback), false});
  duration_ = std::max(duration_, atTime);
  return self();
}

void Sequence::OnLoopStart() {
  // Lets callbacks and children's onComplete fire again in the new loop.
  for (auto& item : items_) item.done = false;
}

void Sequence::Apply(float eased, float) {
  // The eased value is turned back into a time, so an ease on the sequence speeds up or slows down
  // the whole timeline.
  double now = static_cast<double>(eased) * duration_;
  auto self = shared_from_this();  // a callback may drop the last outside reference
  // Rewind what lies ahead first, latest first, so earlier items then set
  // shared properties to their current values.
  for (auto it = items_.rbegin(); it != items_.rend(); ++it)
    if (it->tween && !it->tween->killed_ && now + kEps < it->start && it->tween->started_) {
      it->tween->Goto(0);
      it->done = false;
    }
  // Goes by index and rereads the size, because a callback may append items and move the vector's
  // storage. It stops as soon as a callback kills the sequence.
  for (size_t i = 0; i < items_.size() && !killed_; ++i) {
    Item& item = items_[i];
    if (now + kEps < item.start) continue;
    if (!item.tween) {
      // Callbacks fire on the way forward, once per loop, and are passed over on a Yoyo's way
      // back.
      if (!item.done && !backward_) {
        item.done = true;
        // Copied before the call, since appending to this sequence from inside would move the
        // item.
        auto cb = item.callback;
        if (cb) cb();
      }
      continue;
    }
    Tween& child = *item.tween;
    if (child.killed_) continue;
    double span = child.Span();
    // A child that is done and already at its end is left alone, so it stops overwriting its
    // property on later frames.
    if (item.done && child.position_ >= span - kEps && now - item.start >= span - kEps) continue;
    child.Goto(std::min(now - item.start, span));
    if (!item.done && now - item.start >= span - kEps) {
      item.done = true;
      // Calls the child's onComplete without finishing or killing the child, which has to stay
      // usable for rewinds and further loops.
      if (!backward_) Call(child.onComplete_);
    }
  }
}

// ---------------------------------------------------------------------------
TweenPtr Tweens::Register(TweenPtr t) {
  M().tweens.push_back(t);
  return t;
}

TweenPtr Tweens::Move(Transform& t, Vec3 to, float d) {
  // The setters keep a raw pointer; it is the target set by Bind that lets Apply stop once the
  // object is gone.
  Transform* tr = &t;
  return Register(
      Bind(MakeValue<Vec3>([tr] { return tr->position(); }, [tr](Vec3 v) { tr->SetPosition(v); }, to, d), t));
}
TweenPtr Tweens::MoveX(Transform& t, float to, float d) {
  Transform* tr = &t;
  return Register(Bind(MakeValue<float>([tr] { return tr->position().x; },
                                        [tr](float x) {
                                          // Reads the position again on each step and replaces one
                                          // axis, so MoveX and MoveY can run together on the same
                                          // transform.
                                          Vec3 p = tr->position();
                                          p.x = x;
                                          tr->SetPosition(p);
                                        },
                                        to, d),
                       t));
}
TweenPtr Tweens::MoveY(Transform& t, float to, float d) {
  Transform* tr = &t;
  return Register(Bind(MakeValue<float>([tr] { return tr->position().y; },
                                        [tr](float y) {
                                          Vec3 p = tr->position();
                                          p.y = y;
                                          tr->SetPosition(p);
                                        },
                                        to, d),
                       t));
}
TweenPtr Tweens::LocalMove(Transform& t, Vec3 to, float d) {
  Transform* tr = &t;
  return Register(
      Bind(MakeValue<Vec3>([tr] { return tr->localPosition; }, [tr](Vec3 v) { tr->localPosition = v; }, to, d), t));
}
TweenPtr Tweens::LocalMoveX(Transform& t, float to, float d) {
  Transform* tr = &t;
  return Register(Bind(
      MakeValue<float>([tr] { return tr->localPosition.x; }, [tr](float x) { tr->localPosition.x = x; }, to, d), t));
}
TweenPtr Tweens::LocalMoveY(Transform& t, float to, float d) {
  Transform* tr = &t;
  return Register(Bind(
      MakeValue<float>([tr] { return tr->localPosition.y; }, [tr](float y) { tr->localPosition.y = y; }, to, d), t));
}
TweenPtr Tweens::Scale(Transform& t, Vec3 to, float d) {
  Transform* tr = &t;
  return Register(
      Bind(MakeValue<Vec3>([tr] { return tr->localScale; }, [tr](Vec3 v) { tr->localScale = v; }, to, d), t));
}
TweenPtr Tweens::Scale(Transform& t, float to, float d) { return Scale(t, Vec3{to, to, to}, d); }
// Angles are blended as plain numbers, not along the shortest way: 350 to 10 turns back through
// 180.
TweenPtr Tweens::Rotate(Transform& t, float to, float d) {
  Transform* tr = &t;
  return Register(
      Bind(MakeValue<float>([tr] { return tr->rotation(); }, [tr](float r) { tr->SetRotation(r); }, to, d), t));
}
TweenPtr Tweens::LocalRotate(Transform& t, float to, float d) {
  Transform* tr = &t;
  return Register(
      Bind(MakeValue<float>([tr] { return tr->localRotation; }, [tr](float r) { tr->localRotation = r; }, to, d), t));
}
TweenPtr Tweens::ShakeRotation(Transform& t, float d, float strength, int vibrato, float randomness, bool fadeOut) {
  return Register(Bind(std::make_shared<ShakeTween>(t, d, strength, vibrato, randomness, fadeOut), t));
}

TweenPtr Tweens::Color(IColorTarget& target, nf::Color to, float d) {
  IColorTarget* c = &target;
  return Register(
      Bind(MakeValue<nf::Color>([c] { return c->GetColor(); }, [c](nf::Color v) { c->SetColor(v); }, to, d), target));
}
TweenPtr Tweens::Fade(IColorTarget& target, float alpha, float d) {
  IColorTarget* c = &target;
  return Register(Bind(MakeValue<float>([c] { return c->GetColor().a; },
                                        [c](float a) {
                                          // Rereads the colour so that a fade changes alpha and
                                          // leaves the other channels to whoever else sets them.
                                          nf::Color v = c->GetColor();
                                          v.a = a;
                                          c->SetColor(v);
                                        },
                                        alpha, d),
                       target));
}

// The To variants have no target. What the two functions capture must outlive the tween, unless
// the caller adds a target with SetTarget or kills it in time.
TweenPtr Tweens::To(std::function<float()> get, std::function<void(float)> set, float to, float d) {
  return Register(MakeValue<float>(std::move(get), std::move(set), to, d));
}
TweenPtr Tweens::To(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to, float d) {
  return Register(MakeValue<Vec2>(std::move(get), std::move(set), to, d));
}
TweenPtr Tweens::To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to, float d) {
  return Register(MakeValue<Vec3>(std::move(get), std::move(set), to, d));
}
TweenPtr Tweens::To(std::function<nf::Color()> get, std::function<void(nf::Color)> set, nf::Color to, float d) {
  return Register(MakeValue<nf::Color>(std::move(get), std::move(set), to, d));
}
TweenPtr Tweens::Text(std::function<void(const std::string&)> set, std::string text, float d) {
  return Register(std::make_shared<TextTween>(std::move(set), std::move(text), d));
}

SequencePtr Tweens::Sequence() {
  // The nf:: prefix is needed because inside this class Sequence names the function, not the type.
  SequencePtr s(new nf::Sequence());
  Register(s);
  return s;
}

// A sequence made of an interval with a callback at its end. Killing the returned tween cancels
// the call; killing it with complete set runs the callback at once.
TweenPtr Tweens::DelayedCall(float delay, std::function<void()> callback) {
  SequencePtr s = Sequence();
  s->AppendInterval(delay)->AppendCallback(std::move(callback));
  return s;
}

namespace {
// Works on a copy of the list, since callbacks may add tweens, and checks IsActive again for each
// one because an earlier callback may have ended it. Children of sequences are not on the list, so
// an id or target set on a child is not found here.
template <class Pred>
int KillWhere(Pred pred, bool complete) {
  auto snapshot = M().tweens;
  int n = 0;
  for (auto& t : snapshot)
    if (t->IsActive() && pred(*t)) {
      t->Kill(complete);
      ++n;
    }
  return n;
}
}  // namespace

int Tweens::Kill(std::string_view id, bool complete) {
  // An empty id matches nothing; otherwise it would hit every tween that was given no id.
  return KillWhere([&](const Tween& t) { return !id.empty() && t.id() == id; }, complete);
}
int Tweens::Kill(const Object* target, bool complete) {
  return KillWhere([&](const Tween& t) { return target && t.target() == target; }, complete);
}
int Tweens::Complete(std::string_view id) { return Kill(id, true); }
int Tweens::Complete(const Object* target) { return Kill(target, true); }
void Tweens::KillAll(bool complete) {
  KillWhere([](const Tween&) { return true; }, complete);
}

bool Tweens::IsTweening(std::string_view id) {
  return std::any_of(M().tweens.begin(), M().tweens.end(),
                     [&](const TweenPtr& t) { return t->IsActive() && !id.empty() && t->id() == id; });
}
bool Tweens::IsTweening(const Object* target) {
  return std::any_of(M().tweens.begin(), M().tweens.end(),
                     [&](const TweenPtr& t) { return t->IsActive() && target && t->target() == target; });
}
int Tweens::Count() {
  return static_cast<int>(
      std::count_if(M().tweens.begin(), M().tweens.end(), [](const TweenPtr& t) { return t->IsActive(); }));
}

void Tweens::Internal::Update() {
  auto snapshot = M().tweens;  // tweens made by callbacks start next frame
  for (auto& t : snapshot) {
    if (t->killed_) continue;
    if (!t->TargetAlive()) {
      // A lost target ends the tween through onKill alone, without onComplete.
      t->End();
      continue;
    }
    if (t->paused_) continue;
    t->Advance(t->unscaled_ ? Time::unscaledDeltaTime() : Time::deltaTime());
    if (t->killed_) continue;
    // Runs after the new value is applied and before the finish, so the order is value, onUpdate,
    // onComplete, onKill. Call works on a copy because onUpdate may kill this tween, which clears
    // onUpdate_.
    Call(t->onUpdate_);
    if (!t->killed_ && t->Finished()) t->Finish();
  }
  // Killed tweens are removed here in one pass, once no callback of this frame is left to run.
  std::erase_if(M().tweens, [](const TweenPtr& t) { return t->killed_; });
}

void Tweens::Internal::Clear() {
  auto all = std::move(M().tweens);
  // Resets the shake generator to its seed too, so shakes after a Clear repeat the same paths.
  M() = Manager{};
  for (auto& t : all) t->killed_ = true;  // no callbacks: their owners are gone
}

}  // namespace nf
