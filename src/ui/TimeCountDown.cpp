/*
 * Holds a countdown, a number that runs to a target, a sprite sequence and a scale pulse. The
 * first three are armed by a starting call and advanced by Update while their running flag is set;
 * the pulse is handed to tweens. The countdown subtracts measured real time, whereas the number
 * adds a step fixed at its start.
 */
#include "ui/TimeCountDown.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "ui/CommonUtils.h"

namespace nf {

// ---------------------------------------------------------------------------
// TimeCountDown

void TimeCountDown::StartRun(int seconds, std::function<void(bool)> endCb, std::function<void(int)> secondCb) {
  // Lets Update notice that the end callback has started another run.
  ++runs_;
  time = static_cast<float>(seconds);
  lastUpdateTime = Time::realtimeSinceStartup();
  isRunning = true;
  updateText = true;
  WriteLabel();
  onTimeEnd = std::move(endCb);
  onSecondChange = std::move(secondCb);
  lastWholeSeconds = seconds;
}

void TimeCountDown::setText(const std::string& value) {
  if (text) text->text = value;
}

void TimeCountDown::Start() {
  if (!text) text = GetComponent<TextLabel>();
  if (time > 0) StartRun(static_cast<int>(time), onTimeEnd, onSecondChange);
}

void TimeCountDown::Update() {
  if (!isRunning) return;
  // Tested before time is subtracted, so the end comes a frame after the label and second callback
  // have shown 0.
  if (time < 0) {
    isRunning = false;
    std::uint64_t run = runs_;
    if (onTimeEnd) {
      auto end = onTimeEnd;  // the callback may replace it
      end(true);
    }
    // If the callback started a new run, the counter differs and this frame carries on with it.
    if (runs_ == run) return;
  }
  double now = Time::realtimeSinceStartup();
  // lastUpdateTime moves only when a step is taken, so skipped frames add up instead of being
  // lost.
  if (now - lastUpdateTime < updateInterval) return;
  time -= static_cast<float>(now - lastUpdateTime);
  int whole = static_cast<int>(std::ceil(time));
  // Seconds are rounded up: from 10, a time of 9.4 still counts as 10, and 9 is reported once time
  // reaches 9. A long frame that passes several seconds reports only the last.
  if (whole < lastWholeSeconds) {
    lastWholeSeconds = whole;
    if (onSecondChange) onSecondChange(whole);
  }
  WriteLabel();
  lastUpdateTime = now;
}

void TimeCountDown::WriteLabel() {
  if (!updateText || !text) return;
  // A time that lands exactly on 0 runs one interval more; the label never shows it below 0.
  int whole = std::max(0, static_cast<int>(std::ceil(time)));
  text->text = prefixTxt + (isTimeFormat ? CommonUtils::FormatDuration(whole) : std::to_string(whole)) + endTxt;
}

// ---------------------------------------------------------------------------
// NumberRunning

void NumberRunning::startRun(double from, double to, float seconds, std::function<void()> finish) {
  numFrom = from;
  numTo = to;
  // Frames are counted in single precision, as the frame time is kept (2 s at 50 fps is 100 frames).
  float frame = Time::deltaTime();
  double frames = frame > 0 ? static_cast<double>(seconds / frame) : 0;
  if (!(frames > 0) || !std::isfinite(frames)) {
    // No time to run in: the first frame ends on the final value.
    step = std::numeric_limits<long long>::min();
  } else {
    // The step is cut to a whole number: 0 to 250 over 100 frames gives 2, not 2.5, so the run
    // takes 125 frames.
    double s = std::trunc((to - from) / frames);
    constexpr double kMax = 9.0e18;
    step = static_cast<long long>(std::isfinite(s) ? std::clamp(s, -kMax, kMax) : 0);
  }
  // A short distance would give step 0: 0 to 30 over 100 frames moves by 1 instead and ends after
  // 30.
  if (step == 0 && from != to) step = to > from ? 1 : -1;
  isRunning = true;
  onFinish = std::move(finish);
}

void NumberRunning::setText(const std::string& value) {
  if (text) text->text = value;
}

std::string NumberRunning::FormatValue(double value) const {
  if (isDotFormat) return CommonUtils::FormatNumber(value);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.15g", value);
  return buf;
}

void NumberRunning::Start() {
  if (!text) text = GetComponent<TextLabel>();
}

void NumberRunning::Update() {
  if (!isRunning) return;
  double s = static_cast<double>(step);
  // Stops one step short of the target and then assigns it, so the number never overshoots. The
  // huge negative step puts the bound far above numTo, which sends ordinary values straight to the
  // end.
  if ((step > 0 && numFrom < numTo - s) || (step <= 0 && numFrom > numTo - s)) {
    numFrom += s;
  } else {
    numFrom = numTo;
    isRunning = false;
    if (onFinish) {
      auto finish = onFinish;
      finish();
    }
  }
  setText(prefix + FormatValue(numFrom) + suffix);
}

// ---------------------------------------------------------------------------
// ImageAnimate

void ImageAnimate::Start() {
  if (!image) image = GetComponent<ImageSprite>();
  if (!spriteRenderer) spriteRenderer = GetComponent<SpriteRenderer>();
  if (autoPlay) Play();
}

void ImageAnimate::Play() {
  elapsed = 0;
  frameIndex = 0;
  isPlaying = true;
}

void ImageAnimate::Stop() {
  isPlaying = false;
  if (spriteList.empty()) return;
  frameIndex = static_cast<int>(spriteList.size()) - 1;
  Show(frameIndex);
}

void ImageAnimate::Show(int index) {
  // Callers must rule out an empty list, as the remainder would divide by zero.
  const auto& sprite = spriteList[static_cast<size_t>(index) % spriteList.size()];
  if (image) image->sprite = sprite;
  if (spriteRenderer) spriteRenderer->sprite = sprite;
}

void ImageAnimate::Update() {
  int count = static_cast<int>(spriteList.size());
  if (count == 0 || (!image && !spriteRenderer) || timeChange <= 0 || !isPlaying) return;
  if (!isLoop && frameIndex > count) return;
  elapsed += Time::deltaTime();
  if (elapsed > timeChange) {
    // The remainder carries over: 0.12 with timeChange 0.1 leaves 0.02 for the next sprite.
    elapsed -= timeChange;
    Show(frameIndex % count);
    ++frameIndex;
  }
  if (!isLoop && frameIndex >= count) isPlaying = false;
}

// ---------------------------------------------------------------------------
// ImageScaleTick

void ImageScaleTick::Start() {
  Vec3 s = transform().localScale;
  initialScale = {s.x, s.y};
}

void ImageScaleTick::Tick(int) {
  Transform& t = transform();
  t.localScale = {initialScale.x, initialScale.y, 0};
  Vec3 back{initialScale.x, initialScale.y, 0};
  // Each direction takes the full time, so a pulse lasts twice that.
  float half = time;
  Tweens::Scale(t, Vec3{scale.x, scale.y, 0}, half)->OnComplete([&t, back, half] { Tweens::Scale(t, back, half); });
}

}  // namespace nf
