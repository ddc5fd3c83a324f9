// Self-timing display components: a real-time countdown, a number that runs
// from one value to another, a frame animation, and a pulse on every beat.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "foundation/IBeatListener.h"
#include "ui/DisplayTargets.h"

namespace nf {

class SpriteRenderer;

/// Counts seconds down in real time (it goes on while the game is paused or
/// slowed), reporting each new lower whole second and the end.
class TimeCountDown : public Component {
 public:
  Handle<TextLabel> text;
  bool isTimeFormat = false;
  std::string prefixTxt;
  std::string endTxt;
  float time = 0;
  bool isRunning = false;
  bool updateText = false;
  int lastWholeSeconds = 0;
  std::function<void(bool)> onTimeEnd;
  std::function<void(int)> onSecondChange;
  float updateInterval = 1;
  double lastUpdateTime = 0;

  /// Starts (or restarts) from `seconds`; either callback may be empty.
  void StartRun(int seconds, std::function<void(bool)> onTimeEnd, std::function<void(int)> onSecondChange);
  void Stop() { isRunning = false; }
  void Pause() { isRunning = false; }
  /// Real time that passed meanwhile is taken off at the next update.
  void Resume() { isRunning = true; }
  int GetTime() const { return static_cast<int>(time); }
  void setText(const std::string& value);
  void setUpdateTextFlag(bool value) { updateText = value; }

 protected:
  void Start() override;
  void Update() override;

 private:
  void WriteLabel();
  std::uint64_t runs_ = 0;  // bumped by StartRun, so an end callback can tell it restarted
};

/// Shows a number running from one value to another, by a whole step a frame.
class NumberRunning : public Component {
 public:
  Handle<TextLabel> text;
  double numFrom = 0;
  double numTo = 0;
  std::string prefix;
  std::string suffix;
  bool isDotFormat = false;
  std::function<void()> onFinish;
  long long step = 0;
  bool isRunning = false;

  void startRun(double from, double to, float seconds, std::function<void()> onFinish = nullptr);
  void setPrefix(const std::string& value) { prefix = value; }
  void setSuffic(const std::string& value) { suffix = value; }
  void setText(const std::string& value);
  /// The number as written: grouped digits with isDotFormat, else plain.
  std::string FormatValue(double value) const;

 protected:
  void Start() override;
  void Update() override;
};

/// Plays a list of sprites on an interface picture and/or a scene sprite.
class ImageAnimate : public Component {
 public:
  std::vector<std::shared_ptr<Sprite>> spriteList;
  float timeChange = 0.1f;
  bool isLoop = true;
  bool autoPlay = true;
  Handle<ImageSprite> image;
  Handle<SpriteRenderer> spriteRenderer;
  float elapsed = 0;
  int frameIndex = 0;
  bool isPlaying = false;

  /// From the start; the first frame shows once timeChange has passed.
  void Play();
  /// Stops on the last frame, shown at once.
  void Stop();

 protected:
  void Start() override;
  void Update() override;

 private:
  void Show(int index);
};

/// Pulses its object's scale to `scale` and back on every beat.
class ImageScaleTick : public Component, public IBeatListener {
 public:
  Vec2 scale{1.2f, 1.2f};
  float time = 0.5f;
  Vec2 initialScale{1, 1};

  /// The beat handler; the tempo is not used.
  void Tick(int bpm) override;

 protected:
  void Start() override;
};

}  // namespace nf
