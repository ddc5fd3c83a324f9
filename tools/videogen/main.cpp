// videogen: draws small videos frame by frame and encodes them with FFmpeg's
// own MPEG-4 encoder (always built into Debian's libavcodec).
//
//   videogen stage OUT SECONDS BPM      a stage's music video (portrait)
//   videogen cutscene OUT SECONDS       a short cut-scene (a rising sun)
//   videogen pattern OUT SECONDS FPS W H  frame i carries i as 12 black/white
//                                       blocks, for the tests to read back
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

namespace {

// Channels are nominally 0..1. Painters return these values and Encode turns them into YUV, so
// nothing is quantised before Byte.
struct Rgb {
  double r, g, b;
};
using Painter = std::function<Rgb(int frame, double x, double y)>;  // x, y in 0..1, y down

// Clamps to 0..1 before scaling, so an overshooting colour saturates instead of wrapping round in
// the 8-bit cast.
std::uint8_t Byte(double v) { return static_cast<std::uint8_t>(std::lround(std::fmin(1.0, std::fmax(0.0, v)) * 255)); }

// Returns 1 so callers can report and leave in one statement; main passes that on as the exit
// status.
int Fail(const char* what) {
  std::fprintf(stderr, "videogen: %s\n", what);
  return 1;
}

// Encodes `frames` pictures of w x h at `fps`; the container follows OUT's extension.
int Encode(const std::string& out, int w, int h, int fps, int frames, int quality, const Painter& paint) {
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
  AVFormatContext* fmt = nullptr;
  if (!codec) return Fail("no MPEG-4 encoder");
  if (avformat_alloc_output_context2(&fmt, nullptr, nullptr, out.c_str()) < 0) return Fail("unknown container");
  AVStream* st = avformat_new_stream(fmt, nullptr);
  AVCodecContext* ctx = avcodec_alloc_context3(codec);
  ctx->width = w;
  ctx->height = h;
  ctx->pix_fmt = AV_PIX_FMT_YUV420P;
  ctx->time_base = {1, fps};
  ctx->framerate = {fps, 1};
  ctx->gop_size = fps;
  // Without B-frames, packets come out in display order.
  ctx->max_b_frames = 0;
  // Selects constant-quantiser mode, in which global_quality counts instead of a bit rate. A lower
  // quality argument means finer quantisation and a bigger file.
  ctx->flags |= AV_CODEC_FLAG_QSCALE;
  ctx->global_quality = FF_QP2LAMBDA * quality;
  // Has to be set before avcodec_open2, because the encoder decides at opening whether its headers
  // go into extradata or the stream.
  if (fmt->oformat->flags & AVFMT_GLOBALHEADER) ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (avcodec_open2(ctx, codec, nullptr) < 0) return Fail("encoder would not open");
  avcodec_parameters_from_context(st->codecpar, ctx);
  // Only a hint: avformat_write_header may replace it with a time base the container prefers,
  // which is why drain rescales every packet.
  st->time_base = ctx->time_base;
  if (!(fmt->oformat->flags & AVFMT_NOFILE) && avio_open(&fmt->pb, out.c_str(), AVIO_FLAG_WRITE) < 0)
    return Fail("cannot write the output");
  if (avformat_write_header(fmt, nullptr) < 0) return Fail("cannot write the header");
  AVFrame* frame = av_frame_alloc();
  frame->format = ctx->pix_fmt;
  frame->width = w;
  frame->height = h;
  av_frame_get_buffer(frame, 0);
  AVPacket* pkt = av_packet_alloc();
  // Empties the encoder until it wants more input or reaches the end. One packet can be reused
  // because av_interleaved_write_frame takes over its contents and leaves it blank.
  auto drain = [&] {
    while (avcodec_receive_packet(ctx, pkt) == 0) {
      av_packet_rescale_ts(pkt, ctx->time_base, st->time_base);
      pkt->stream_index = st->index;
      av_interleaved_write_frame(fmt, pkt);
    }
  };
  // Holds the whole picture, so each pixel is painted once although both the luma and the chroma
  // pass read it.
  std::vector<Rgb> rgb(static_cast<size_t>(w) * h);
  for (int i = 0; i < frames; ++i) {
    // The encoder may still hold a reference to the previous picture's buffer, so this must come
    // before the planes are overwritten.
    av_frame_make_writable(frame);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) rgb[static_cast<size_t>(y) * w + x] = paint(i, (x + 0.5) / w, (y + 0.5) / h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const Rgb& c = rgb[static_cast<size_t>(y) * w + x];
        // Limited-range luma: black gives 16 and white 16 + 219 = 235. Dividing by 255 cancels the
        // scaling in Byte. Rows step by linesize, which can be wider than the picture.
        frame->data[0][y * frame->linesize[0] + x] = Byte((16 + 65.481 * c.r + 128.553 * c.g + 24.966 * c.b) / 255);
      }
    for (int y = 0; y < h / 2; ++y)
      for (int x = 0; x < w / 2; ++x) {
        Rgb c{0, 0, 0};
        // Averages a 2x2 block for one chroma sample; k = 3 is row offset 1, column offset 1.
        for (int k = 0; k < 4; ++k) {
          const Rgb& p = rgb[static_cast<size_t>(2 * y + k / 2) * w + 2 * x + k % 2];
          c.r += p.r / 4;
          c.g += p.g / 4;
          c.b += p.b / 4;
        }
        frame->data[1][y * frame->linesize[1] + x] = Byte((128 - 37.797 * c.r - 74.203 * c.g + 112.0 * c.b) / 255);
        frame->data[2][y * frame->linesize[2] + x] = Byte((128 + 112.0 * c.r - 93.786 * c.g - 18.214 * c.b) / 255);
      }
    // Counted in units of 1/fps, so at 12 fps frame 24 is shown at 2 s.
    frame->pts = i;
    if (avcodec_send_frame(ctx, frame) < 0) return Fail("encoding failed");
    drain();
  }
  // A null frame starts flushing; the drain after it collects delayed packets, which must be
  // written before the trailer.
  avcodec_send_frame(ctx, nullptr);
  drain();
  av_write_trailer(fmt);
  av_packet_free(&pkt);
  av_frame_free(&frame);
  avcodec_free_context(&ctx);
  if (!(fmt->oformat->flags & AVFMT_NOFILE)) avio_closep(&fmt->pb);
  avformat_free_context(fmt);
  return 0;
}

// Bars that pulse on the beat over a slowly turning colour field.
Rgb Stage(int frame, int fps, double bpm, double x, double y) {
  double t = static_cast<double>(frame) / fps;
  double beat = t * bpm / 60.0;
  // Jumps to 1 on each beat and decays to about 0.02 before the next. At 120 bpm and 12 fps, frame
  // 9 is beat 1.5, giving exp(-2), about 0.14.
  double pulse = std::exp(-4 * (beat - std::floor(beat)));
  double hue = 0.15 * t + 0.4 * y;
  Rgb c{0.25 + 0.2 * std::sin(6.283 * hue), 0.1 + 0.1 * std::sin(6.283 * (hue + 0.33)),
        0.35 + 0.2 * std::sin(6.283 * (hue + 0.66))};
  int bar = static_cast<int>(x * 8);
  double height = 0.35 + 0.25 * std::sin(beat * 1.7 + bar * 0.9) * pulse + 0.1 * pulse;
  // Each of the 8 slots is 70% bar and 30% gap: x = 0.35 gives 2.8, which falls in the gap after
  // bar 2.
  if (1 - y < height && std::fmod(x * 8, 1.0) < 0.7) {
    c.r += 0.45 * pulse;
    c.g += 0.25 + 0.3 * (1 - y);
    c.b += 0.3;
  }
  // The 1.8 roughly matches 384/216, keeping the ring round on the portrait picture.
  double dx = x - 0.5, dy = (y - 0.3) * 1.8;
  double ring = std::fabs(std::sqrt(dx * dx + dy * dy) - 0.15 - 0.05 * pulse);
  if (ring < 0.012) c = {1, 0.9, 0.6};
  return c;
}

// A sun rising over hills, the sky warming as it climbs.
Rgb Cutscene(int frame, int frames, double x, double y) {
  // Runs from 0 on the first frame to 1 on the last; the max avoids dividing by zero for a single
  // frame.
  double p = static_cast<double>(frame) / std::max(1, frames - 1);
  Rgb sky{0.1 + 0.7 * p * (1 - y), 0.1 + 0.4 * p * (1 - y), 0.3 + 0.3 * p};
  double sunY = 0.8 - 0.5 * p;
  double dx = (x - 0.5) * 0.5625, dy = y - sunY;  // round on a 9:16 picture
  if (dx * dx + dy * dy < 0.006) sky = {1, 0.85, 0.4};
  double hill = 0.72 + 0.05 * std::sin(x * 9 + 1) + 0.03 * std::sin(x * 23);
  // Painted after the sun, so the hills hide it at the start, when its centre is at 0.8.
  if (y > hill) sky = {0.08 + 0.1 * p, 0.2 + 0.2 * p, 0.1};
  return sky;
}

// 12 blocks in a row, most significant bit first: white for 1, black for 0.
Rgb Pattern(int frame, double x, double y) {
  if (y > 0.5) return {0.5, 0.5, 0.5};
  // Encode samples pixel centres, so x stays below 1 and bit within 0..11. Frame 5 (binary 101)
  // whitens blocks 9 and 11; the pattern repeats after 4096 frames.
  int bit = 11 - static_cast<int>(x * 12);
  double v = (frame >> bit) & 1 ? 1.0 : 0.0;
  return {v, v, v};
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> a(argv + 1, argv + argc);
  if (a.size() >= 4 && a[0] == "stage") {
    const int fps = 12, w = 216, h = 384;
    double seconds = std::atof(a[2].c_str()), bpm = std::atof(a[3].c_str());
    int frames = static_cast<int>(std::lround(seconds * fps));
    // Capturing by reference works because Encode finishes all painting before it returns.
    return Encode(a[1], w, h, fps, frames, 24, [&](int f, double x, double y) { return Stage(f, fps, bpm, x, y); });
  }
  if (a.size() >= 3 && a[0] == "cutscene") {
    const int fps = 12, w = 216, h = 384;
    int frames = static_cast<int>(std::lround(std::atof(a[2].c_str()) * fps));
    return Encode(a[1], w, h, fps, frames, 8, [&](int f, double x, double y) { return Cutscene(f, frames, x, y); });
  }
  if (a.size() >= 6 && a[0] == "pattern") {
    int fps = std::atoi(a[3].c_str()), w = std::atoi(a[4].c_str()), h = std::atoi(a[5].c_str());
    int frames = static_cast<int>(std::lround(std::atof(a[2].c_str()) * fps));
    // At least 24 pixels of width gives every block two or more columns. Text that atoi or atof
    // cannot parse becomes 0 and is rejected here too.
    if (fps <= 0 || w < 24 || h < 2 || frames <= 0) return Fail("pattern needs SECONDS FPS W H");
    return Encode(a[1], w, h, fps, frames, 4, Pattern);
  }
  std::fprintf(stderr, "usage: videogen stage OUT SECONDS BPM | cutscene OUT SECONDS | pattern OUT SECONDS FPS W H\n");
  return 2;
}
