// Shows a video file on its object's sprite renderer. A worker decodes ahead
// (VideoDecoder); each Update hands over the frame due at the player's time
// into one streaming texture, so a window's drawing never waits on decoding
// (headless, the frame waits for the decoder: see VideoDecoder::TakeDue).
//
// The player's time moves with the game's scaled time, or, when `clock` is
// set, with the steps of that clock (the music's position): it then never
// runs ahead of the sound, and a jump of the clock (a seek) is not followed.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"

namespace nf {

class SpriteRenderer;
class Texture;
namespace video {
class VideoDecoder;
}

class VideoPlayer : public Component {
 public:
  /// The file to play (a path); read when the player prepares.
  std::string url;
  /// Starts by itself once prepared, as it becomes active.
  bool playOnAwake = true;
  bool isLooping = false;
  float pixelsPerUnit = 100;
  /// Seconds of the time source; empty uses the game's scaled time.
  std::function<double()> clock;
  /// When set, the picture fills this camera's view (cut to keep its shape)
  /// and stays on it however the objects around it move.
  Handle<Camera> targetCamera;

  /// Raised on each Play that starts playback.
  Event<VideoPlayer*> started;
  /// Raised when the last frame's time has passed (also when looping).
  Event<VideoPlayer*> loopPointReached;
  /// Raised once when the file cannot be played.
  Event<VideoPlayer*, const std::string&> errorReceived;

  /// Opens `url` (once); false when it cannot be played.
  bool Prepare();
  void Play();
  void Pause();
  /// Pauses and goes back to the first frame.
  void Stop();

  bool isPrepared() const { return decoder_ != nullptr; }
  bool isPlaying() const { return playing_; }
  /// The player's position in seconds.
  double time() const { return time_; }
  /// Presentation time of the frame on screen; -1 before the first one.
  double frameTime() const { return shownTime_; }
  /// Frames handed over to the texture so far.
  long long framesShown() const { return framesShown_; }
  double length() const;
  int width() const;
  int height() const;
  /// The picture being shown (made when prepared).
  const std::shared_ptr<Texture>& texture() const { return texture_; }

  VideoPlayer();
  ~VideoPlayer() override;

 protected:
  void Start() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void Advance();
  void Present();
  void ReachEnd();

  std::unique_ptr<video::VideoDecoder> decoder_;
  std::shared_ptr<Texture> texture_;
  SpriteRenderer* renderer_ = nullptr;
  bool playing_ = false;
  bool failed_ = false;
  double time_ = 0;
  double lastClock_ = 0;
  double shownTime_ = -1;
  long long framesShown_ = 0;
};

}  // namespace nf
