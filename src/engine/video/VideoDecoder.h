// Decodes the picture stream of a video file ahead of time on a worker
// thread. Frames come out as ARGB8888 pictures with their presentation time;
// the main thread asks for the frame due at a time and gets it without
// waiting on the decoder. Sound tracks in the file are ignored: the music of
// whatever the video is shown with keeps its own clock.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace nf::video {

/// One decoded picture: `time` seconds from the start of the stream.
struct VideoFrame {
  double time = 0;
  std::vector<std::uint32_t> pixels;  // width*height ARGB8888, rows top-down
};

class VideoDecoder {
 public:
  /// Frames decoded ahead of the one shown; enough to ride out a slow frame.
  static constexpr int kAhead = 6;
  /// Biggest picture accepted; a larger (or corrupt) header is refused.
  static constexpr int kMaxSide = 4096;

  VideoDecoder();
  ~VideoDecoder();  // stops and joins the worker
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  /// Reads the header and starts decoding. False (and `error` set) for a
  /// missing file, one without a picture stream or one that cannot be decoded.
  bool Open(const std::string& path, std::string& error);

  int width() const { return width_; }
  int height() const { return height_; }
  /// Seconds; 0 when the file does not say.
  double duration() const { return duration_; }
  /// Frames a second as the file declares it; 0 when unknown.
  double frameRate() const { return frameRate_; }

  /// Main thread. The newest decoded frame with time <= t that is newer than
  /// the last one taken, or null. Older due frames are recycled unseen. Give
  /// the frame back with Recycle once its pixels are copied. With `wait` it
  /// first waits for the worker until the frame due at t is known (a later
  /// one is decoded, or the stream ended), so a run on the fixed clock shows
  /// the same frames however fast the machine decodes; a worker that makes
  /// no progress for kMaxWaitSeconds ends the waiting for good.
  std::unique_ptr<VideoFrame> TakeDue(double t, bool wait = false);
  static constexpr double kMaxWaitSeconds = 2;
  void Recycle(std::unique_ptr<VideoFrame> frame);
  /// The worker decoded every frame and every one has been taken.
  bool drained() const;
  /// Starts again from the first frame (the queue is emptied).
  void Rewind();
  /// The error that stopped decoding midway, or "".
  std::string error() const;

 private:
  struct Impl;
  void Work();
  bool DecodeOne();  // worker: one frame into the queue; false at the end or on error

  std::unique_ptr<Impl> impl_;
  int width_ = 0, height_ = 0;
  double duration_ = 0, frameRate_ = 0;

  mutable std::mutex mutex_;
  std::condition_variable wake_;                   // the worker: room in the queue, a rewind, the stop
  std::condition_variable decoded_;                // the main thread: a frame, the end or an error
  bool stalled_ = false;                           // a wait timed out; no more waiting
  std::deque<std::unique_ptr<VideoFrame>> ready_;  // time order
  std::vector<std::unique_ptr<VideoFrame>> spare_;
  bool stop_ = false;
  bool rewind_ = false;
  bool ended_ = false;
  std::string error_;
  std::thread worker_;
};

/// BT.601 limited-range YUV 4:2:0 planes to ARGB8888 rows (top-down).
void Yuv420ToArgb(const std::uint8_t* y, int yPitch, const std::uint8_t* u, int uPitch, const std::uint8_t* v,
                  int vPitch, int width, int height, std::uint32_t* out, bool fullRange = false);

}  // namespace nf::video
