/*
 * Drives a VideoDecoder from the component's updates and shows its frames through one texture.
 * Prepare opens the decoder and binds the texture to a sprite renderer; each Update then moves
 * time_ on, uploads the due frame and checks for the end. time_ is the playback position, while
 * shownTime_ is the stamp of the frame last uploaded.
 */
#include "engine/video/VideoPlayer.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/video/VideoDecoder.h"

namespace nf {
namespace {
// A clock step longer than this is a seek or a stall, not playback.
constexpr double kMaxClockStep = 0.25;
}  // namespace

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

// decoder_ is set just after a successful open, so non-null means prepared. failed_ makes a
// failure final: later calls return false without reopening the file or raising the error again.
bool VideoPlayer::Prepare() {
  if (decoder_) return true;
  if (failed_) return false;
  auto decoder = std::make_unique<video::VideoDecoder>();
  std::string error;
  if (url.empty() || !decoder->Open(url, error)) {
    failed_ = true;
    if (error.empty()) error = "no video file set";
    Log::Warning("Video cannot play: " + error);
    errorReceived(this, error);
    return false;
  }
  texture_ = Texture::CreateStreaming(decoder->width(), decoder->height());
  decoder_ = std::move(decoder);
  renderer_ = GetComponent<SpriteRenderer>();
  if (!renderer_) renderer_ = AddComponent<SpriteRenderer>();
  renderer_->sprite = Sprites::FromTexture(texture_, {0.5f, 0.5f}, pixelsPerUnit);
  return true;
}

void VideoPlayer::Start() {
  if (playOnAwake && !playing_) Play();
}

void VideoPlayer::Play() {
  if (playing_ || !Prepare()) return;
  playing_ = true;
  // Takes a fresh reading so that time spent paused is not counted as a playback step.
  if (clock) lastClock_ = clock();
  started(this);
}

void VideoPlayer::Pause() { playing_ = false; }

void VideoPlayer::Stop() {
  playing_ = false;
  time_ = 0;
  shownTime_ = -1;
  if (decoder_) decoder_->Rewind();
}

double VideoPlayer::length() const { return decoder_ ? decoder_->duration() : 0; }
int VideoPlayer::width() const { return decoder_ ? decoder_->width() : 0; }
int VideoPlayer::height() const { return decoder_ ? decoder_->height() : 0; }

void VideoPlayer::Update() {
  if (!playing_ || !decoder_) return;
  Advance();
  Present();
  if (decoder_->drained()) {
    // The last frame stays up for its own duration: at 25 frames a second, one stamped 9.96 ends
    // at 10.00. With no known rate it ends as soon as its time is reached.
    double frame = decoder_->frameRate() > 0 ? 1.0 / decoder_->frameRate() : 0;
    if (time_ >= shownTime_ + frame) ReachEnd();
  }
}

void VideoPlayer::LateUpdate() {
  // After everything has moved this frame, the camera included.
  Camera* cam = targetCamera.get();
  if (!cam || !decoder_ || width() <= 0 || height() <= 0) return;
  Transform& t = transform();
  Vec3 at = cam->transform().position();
  t.SetPosition({at.x, at.y, t.position().z});
  float viewH = 2 * cam->orthographicSize, viewW = viewH * cam->aspect();
  // The larger ratio covers the view. An 8x6 unit picture in a 17.78x10 view scales by max(1.67,
  // 2.22) = 2.22, filling the width and overflowing the height.
  float s = std::max(viewH * pixelsPerUnit / static_cast<float>(height()),
                     viewW * pixelsPerUnit / static_cast<float>(width()));
  Transform* parent = t.parent();
  Vec3 above = parent ? parent->lossyScale() : Vec3{1, 1, 1};
  // Dividing by the parent's scale cancels it out; a zero scale cannot be divided by, so the old
  // local scale stays.
  if (above.x != 0 && above.y != 0) t.localScale = {s / above.x, s / above.y, t.localScale.z};
}

void VideoPlayer::Advance() {
  if (!clock) {
    time_ += Time::deltaTime();
    return;
  }
  double now = clock();
  double step = now - lastClock_;
  lastClock_ = now;
  if (step > 0 && step <= kMaxClockStep) time_ += step;
}

void VideoPlayer::Present() {
  // On the fixed clock a frame takes no real time: waiting for the decoder
  // keeps the frames shown the same on a fast machine and a loaded one.
  Engine* engine = Engine::Instance();
  auto frame = decoder_->TakeDue(time_, engine && engine->headless());
  if (!frame) return;
  texture_->WritePixels(frame->pixels.data(), decoder_->width() * 4);
  shownTime_ = frame->time;
  ++framesShown_;
  decoder_->Recycle(std::move(frame));
}

void VideoPlayer::ReachEnd() {
  if (isLooping) {
    decoder_->Rewind();
    time_ = 0;
    shownTime_ = -1;
  } else {
    playing_ = false;
  }
  // Raised after the state is settled, so a listener can call Play or Stop from here without being
  // overwritten.
  loopPointReached(this);
}

}  // namespace nf
