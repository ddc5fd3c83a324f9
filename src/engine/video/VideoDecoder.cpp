/*
 * Turns a video file into a time-ordered queue of ARGB frames using FFmpeg. Open sets up the
 * demuxer and codec and then starts the worker, whose loop in Work sleeps until the queue has room
 * or a rewind or stop is asked for. DecodeOne converts a picture into a buffer taken from spare_
 * and files it in ready_; TakeDue hands it out and Recycle returns the buffer. mutex_ guards the
 * queues, flags and error text, while the FFmpeg objects go unlocked because just the worker
 * touches them once it runs.
 */
#include "engine/video/VideoDecoder.h"

#include <algorithm>
#include <chrono>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

namespace nf::video {
namespace {

std::string AvError(int code) {
  char buf[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, buf, sizeof buf);
  return buf;
}

inline std::uint8_t Clamp8(int v) { return static_cast<std::uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

}  // namespace

// Chroma is halved in both directions, so a 2x2 block of pixels shares one U and one V sample, and
// an odd last column or row needs a sample of its own. Pitches are separate from the width because
// decoder rows may be padded. Limited-range white (Y 235, U and V 128) gives c = 219 * 298 =
// 65262, and (65262 + 128) >> 8 = 255.
void Yuv420ToArgb(const std::uint8_t* y, int yPitch, const std::uint8_t* u, int uPitch, const std::uint8_t* v,
                  int vPitch, int width, int height, std::uint32_t* out, bool fullRange) {
  // Fixed point (x256) BT.601 coefficients.
  const int yScale = fullRange ? 256 : 298, yOffset = fullRange ? 0 : 16;
  const int cScale = fullRange ? 228 : 256;  // full-range chroma spans more
  for (int row = 0; row < height; ++row) {
    const std::uint8_t* yr = y + static_cast<ptrdiff_t>(row) * yPitch;
    const std::uint8_t* ur = u + static_cast<ptrdiff_t>(row / 2) * uPitch;
    const std::uint8_t* vr = v + static_cast<ptrdiff_t>(row / 2) * vPitch;
    std::uint32_t* o = out + static_cast<ptrdiff_t>(row) * width;
    for (int x = 0; x < width; ++x) {
      int c = (yr[x] - yOffset) * yScale;
      int d = (ur[x / 2] - 128) * cScale / 256;
      int e = (vr[x / 2] - 128) * cScale / 256;
      // Adding 128 before the shift rounds to nearest. Strong colours can land outside 0..255,
      // hence the clamp before packing.
      int r = (c + 409 * e + 128) >> 8;
      int g = (c - 100 * d - 208 * e + 128) >> 8;
      int b = (c + 516 * d + 128) >> 8;
      o[x] = 0xFF000000u | (std::uint32_t{Clamp8(r)} << 16) | (std::uint32_t{Clamp8(g)} << 8) | Clamp8(b);
    }
  }
}

// Owns the FFmpeg objects. The free calls accept null pointers, so an Open that failed halfway is
// released by the same destructor.
struct VideoDecoder::Impl {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  int stream = -1;
  double timeBase = 0;
  bool flushing = false;  // the file is read; the decoder gives out what it holds
  ~Impl() {
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
  }
};

VideoDecoder::VideoDecoder() : impl_(std::make_unique<Impl>()) {}

// The flag is set under the mutex so that the worker cannot test it, miss the notification and
// sleep on. The join has to finish before impl_ is destroyed, since the worker may still be inside
// a decode call.
VideoDecoder::~VideoDecoder() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

bool VideoDecoder::Open(const std::string& path, std::string& error) {
  // The log level is global to FFmpeg, so the static initializer sets it once per process.
  static const bool quiet = [] {
    av_log_set_level(AV_LOG_ERROR);
    return true;
  }();
  (void)quiet;
  if (worker_.joinable()) {
    error = "decoder already open";
    return false;
  }
  Impl& d = *impl_;
  int rc = avformat_open_input(&d.format, path.c_str(), nullptr, nullptr);
  if (rc < 0) {
    error = "cannot open " + path + ": " + AvError(rc);
    return false;
  }
  if ((rc = avformat_find_stream_info(d.format, nullptr)) < 0) {
    error = "no stream information in " + path + ": " + AvError(rc);
    return false;
  }
  const AVCodec* codec = nullptr;
  d.stream = av_find_best_stream(d.format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
  if (d.stream < 0 || !codec) {
    error = "no picture stream in " + path;
    return false;
  }
  AVStream* st = d.format->streams[d.stream];
  d.codec = avcodec_alloc_context3(codec);
  if (!d.codec || avcodec_parameters_to_context(d.codec, st->codecpar) < 0) {
    error = "cannot set up the decoder for " + path;
    return false;
  }
  d.codec->thread_count = 1;  // the worker is the decode thread
  if ((rc = avcodec_open2(d.codec, codec, nullptr)) < 0) {
    error = "cannot open the decoder for " + path + ": " + AvError(rc);
    return false;
  }
  // These two formats share the layout Yuv420ToArgb reads: three 8-bit planes with chroma halved
  // both ways. They differ in the range of their values.
  if (d.codec->pix_fmt != AV_PIX_FMT_YUV420P && d.codec->pix_fmt != AV_PIX_FMT_YUVJ420P) {
    error = "unsupported picture format in " + path;
    return false;
  }
  width_ = d.codec->width;
  height_ = d.codec->height;
  if (width_ <= 0 || height_ <= 0 || width_ > kMaxSide || height_ > kMaxSide) {
    error = "bad picture size in " + path;
    return false;
  }
  d.timeBase = av_q2d(st->time_base);
  // A stream's duration counts in its own time base: 450000 ticks of 1/90000 make 5 seconds. The
  // container's duration, used as the fallback, counts in AV_TIME_BASE units. An unknown duration
  // is negative and fails both tests, leaving 0.
  if (st->duration > 0)
    duration_ = static_cast<double>(st->duration) * d.timeBase;
  else if (d.format->duration > 0)
    duration_ = static_cast<double>(d.format->duration) / AV_TIME_BASE;
  AVRational rate = av_guess_frame_rate(d.format, st, nullptr);
  frameRate_ = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0;
  d.packet = av_packet_alloc();
  d.frame = av_frame_alloc();
  if (!d.packet || !d.frame) {
    error = "out of memory";
    return false;
  }
  // Started last, so the worker sees the size, time base and buffers set above without taking the
  // lock.
  worker_ = std::thread([this] { Work(); });
  return true;
}

void VideoDecoder::Work() {
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      // A rewind wakes the worker even when the queue is full or the stream has ended; otherwise a
      // finished video could not start again.
      wake_.wait(lock, [this] { return stop_ || rewind_ || (!ended_ && static_cast<int>(ready_.size()) < kAhead); });
      if (stop_) return;
      if (rewind_) {
        // Cleared before the lock is released, so a second Rewind during the seek sets it again
        // and is served on the next pass.
        rewind_ = false;
        ended_ = false;
        lock.unlock();
        av_seek_frame(impl_->format, impl_->stream, 0, AVSEEK_FLAG_BACKWARD);
        // Drops pictures held from the old position and takes the decoder out of its end-of-stream
        // state, without which it would accept no more packets.
        avcodec_flush_buffers(impl_->codec);
        impl_->flushing = false;
        continue;
      }
    }
    if (!DecodeOne()) {
      std::lock_guard lock(mutex_);
      // An end reached while a rewind is pending belongs to the old pass and is not recorded. The
      // notification goes out for an error too, so a waiting TakeDue does not sit until its
      // deadline.
      if (!rewind_) ended_ = true;
      decoded_.notify_all();
    }
  }
}

// Asks the decoder for a picture first and feeds it a packet just when it wants more input, since
// one packet may yield no picture or several.
bool VideoDecoder::DecodeOne() {
  Impl& d = *impl_;
  for (;;) {
    int rc = avcodec_receive_frame(d.codec, d.frame);
    if (rc == 0) {
      std::int64_t pts = d.frame->best_effort_timestamp;
      double t = pts == AV_NOPTS_VALUE ? 0 : static_cast<double>(pts) * d.timeBase;
      std::unique_ptr<VideoFrame> out;
      {
        // The lock covers just the buffer swap. The slow conversion below runs without it, so the
        // main thread can keep taking frames.
        std::lock_guard lock(mutex_);
        if (!spare_.empty()) {
          out = std::move(spare_.back());
          spare_.pop_back();
        }
      }
      if (!out) out = std::make_unique<VideoFrame>();
      out->time = t;
      out->pixels.resize(static_cast<size_t>(width_) * height_);
      if (d.frame->width == width_ && d.frame->height == height_)
        Yuv420ToArgb(d.frame->data[0], d.frame->linesize[0], d.frame->data[1], d.frame->linesize[1], d.frame->data[2],
                     d.frame->linesize[2], width_, height_, out->pixels.data(),
                     d.frame->color_range == AVCOL_RANGE_JPEG || d.codec->pix_fmt == AV_PIX_FMT_YUVJ420P);
      av_frame_unref(d.frame);
      std::lock_guard lock(mutex_);
      // Rewind came during the conversion, so this picture is from the old position. Queuing it
      // would show a stale frame after the restart; true keeps Work from marking the end.
      if (rewind_) {
        spare_.push_back(std::move(out));
        return true;
      }
      // Keep time order even for streams whose timestamps step back.
      auto at = std::upper_bound(ready_.begin(), ready_.end(), t,
                                 [](double v, const std::unique_ptr<VideoFrame>& f) { return v < f->time; });
      ready_.insert(at, std::move(out));
      decoded_.notify_all();
      return true;
    }
    if (rc == AVERROR_EOF) return false;
    if (rc != AVERROR(EAGAIN)) {
      std::lock_guard lock(mutex_);
      error_ = "decoding failed: " + AvError(rc);
      return false;
    }
    if (d.flushing) return false;
    rc = av_read_frame(d.format, d.packet);
    if (rc < 0) {
      d.flushing = true;
      // A null packet starts draining: later receive calls give out the delayed pictures and then
      // AVERROR_EOF. A read error is handled like the end of the file.
      avcodec_send_packet(d.codec, nullptr);
      continue;
    }
    if (d.packet->stream_index == d.stream) {
      rc = avcodec_send_packet(d.codec, d.packet);
      if (rc < 0 && rc != AVERROR(EAGAIN)) {
        av_packet_unref(d.packet);
        std::lock_guard lock(mutex_);
        error_ = "decoding failed: " + AvError(rc);
        return false;
      }
    }
    av_packet_unref(d.packet);
  }
}

std::unique_ptr<VideoFrame> VideoDecoder::TakeDue(double t, bool wait) {
  std::unique_ptr<VideoFrame> due;
  {
    std::unique_lock lock(mutex_);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kMaxWaitSeconds);
    for (;;) {
      // With t = 0.10 and frames at 0.04, 0.08 and 0.12 queued, 0.04 goes to spare_, 0.08 is
      // returned and 0.12 stays.
      while (!ready_.empty() && ready_.front()->time <= t) {
        if (due) spare_.push_back(std::move(due));
        due = std::move(ready_.front());
        ready_.pop_front();
      }
      // A frame left in the queue comes after t: the due one is settled.
      if (!wait || stalled_ || stop_ || !ready_.empty() || (ended_ && !rewind_)) break;
      wake_.notify_one();  // the queue has room again
      // The deadline is fixed once per call, so frames arriving meanwhile do not extend it.
      // Waiting releases the mutex, which the worker needs to queue a frame.
      if (decoded_.wait_until(lock, deadline) == std::cv_status::timeout) {
        stalled_ = true;
        break;
      }
    }
  }
  if (due) wake_.notify_one();
  return due;
}

void VideoDecoder::Recycle(std::unique_ptr<VideoFrame> frame) {
  if (!frame) return;
  std::lock_guard lock(mutex_);
  spare_.push_back(std::move(frame));
}

bool VideoDecoder::drained() const {
  std::lock_guard lock(mutex_);
  // ended_ stays set until the worker picks up a rewind, so a pending one must be ruled out here.
  return ended_ && !rewind_ && ready_.empty();
}

void VideoDecoder::Rewind() {
  {
    std::lock_guard lock(mutex_);
    rewind_ = true;
    // Emptied under the same lock that sets the flag, so TakeDue cannot return an old frame
    // afterwards. DecodeOne discards the one still being converted.
    for (auto& f : ready_) spare_.push_back(std::move(f));
    ready_.clear();
  }
  wake_.notify_all();
}

std::string VideoDecoder::error() const {
  std::lock_guard lock(mutex_);
  return error_;
}

}  // namespace nf::video
