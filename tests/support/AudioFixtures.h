// Sound files made on the spot for the audio tests: WAV written by hand, MP3
// and OGG encoded with FFmpeg, all from a sine, in a temporary folder.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "support/TestEngine.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

namespace nf::test {

// Describes a sine by its format and length; the writers below sample it frame by frame. At the
// default 48000 Hz and 440 Hz a cycle lasts about 109 frames.
struct Tone {
  int rate = 48000;
  int channels = 2;
  double seconds = 1;
  double hz = 440;
  double amplitude = 0.5;
  // Depends on the frame alone, so the channels all carry the same value.
  double Value(long long frame) const {
    return amplitude * std::sin(2 * M_PI * hz * static_cast<double>(frame) / rate);
  }
  // Rounds instead of truncating, since a product such as seconds times rate can land just below a
  // whole number.
  long long frames() const { return std::llround(seconds * rate); }
};

/// 16-bit PCM WAV of the tone.
inline void WriteWav(const std::string& path, const Tone& t) {
  std::vector<std::int16_t> pcm;
  // Samples are interleaved, one per channel for each frame. An amplitude of at most 1 keeps the
  // product within 16 bits.
  for (long long i = 0; i < t.frames(); ++i)
    for (int c = 0; c < t.channels; ++c) pcm.push_back(static_cast<std::int16_t>(std::lround(t.Value(i) * 32767)));
  // Writes the bytes as they lie in memory. WAV numbers are little-endian, so this counts on a
  // little-endian machine.
  auto u32 = [](std::ofstream& o, std::uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [](std::ofstream& o, std::uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
  std::ofstream o(path, std::ios::binary);
  // Two bytes per sample: one second of the default tone is 48000 * 2 * 2 = 192000 bytes.
  auto bytes = static_cast<std::uint32_t>(pcm.size() * 2);
  o.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes. The 36 is 4 for WAVE, 24 for the format chunk
  // with its header, and 8 for the data header.
  u32(o, 36 + bytes);
  o.write("WAVEfmt ", 8);
  u32(o, 16);
  // Format 1 is uncompressed PCM.
  u16(o, 1);
  u16(o, static_cast<std::uint16_t>(t.channels));
  u32(o, static_cast<std::uint32_t>(t.rate));
  // Bytes per second, followed by bytes per frame: 192000 and 4 for the default tone.
  u32(o, static_cast<std::uint32_t>(t.rate * t.channels * 2));
  u16(o, static_cast<std::uint16_t>(t.channels * 2));
  u16(o, 16);
  o.write("data", 4);
  u32(o, bytes);
  o.write(reinterpret_cast<const char*>(pcm.data()), bytes);
}

/// Encodes the tone with an FFmpeg encoder ("libmp3lame", "libvorbis");
/// the container follows the file extension, and carries `tags` ("title",
/// "artist"). False if anything fails.
inline bool EncodeTone(const std::string& path, const char* encoder, const Tone& t,
                       const std::vector<std::pair<std::string, std::string>>& tags = {}) {
  const AVCodec* codec = avcodec_find_encoder_by_name(encoder);
  AVFormatContext* fmt = nullptr;
  if (!codec || avformat_alloc_output_context2(&fmt, nullptr, nullptr, path.c_str()) < 0) return false;
  // The tags go in before the header is written, as that is when the container stores them.
  for (const auto& [key, value] : tags) av_dict_set(&fmt->metadata, key.c_str(), value.c_str(), 0);
  AVStream* st = avformat_new_stream(fmt, nullptr);
  AVCodecContext* ctx = avcodec_alloc_context3(codec);
  ctx->sample_rate = t.rate;
  av_channel_layout_default(&ctx->ch_layout, t.channels);
  ctx->sample_fmt = codec->sample_fmts[0];
  // Takes planar float if the encoder lists it and otherwise keeps the first format listed.
  for (const AVSampleFormat* f = codec->sample_fmts; *f != AV_SAMPLE_FMT_NONE; ++f)
    if (*f == AV_SAMPLE_FMT_FLTP) ctx->sample_fmt = *f;
  ctx->bit_rate = 48000;  // low enough for every rate and encoder used here
  // One tick is one frame, so a frame's position can serve directly as its timestamp.
  ctx->time_base = {1, t.rate};
  // Some containers want the codec setup in their header rather than in the packets. The flag
  // works only if set before the encoder is opened.
  if (fmt->oformat->flags & AVFMT_GLOBALHEADER) ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  bool ok = avcodec_open2(ctx, codec, nullptr) >= 0 && avcodec_parameters_from_context(st->codecpar, ctx) >= 0 &&
            avio_open(&fmt->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0 && avformat_write_header(fmt, nullptr) >= 0;
  st->time_base = ctx->time_base;
  AVPacket* pkt = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  // One frame may yield no packet or several, so this reads until the encoder has no more to give.
  auto drain = [&] {
    while (avcodec_receive_packet(ctx, pkt) >= 0) {
      av_packet_rescale_ts(pkt, ctx->time_base, st->time_base);
      pkt->stream_index = st->index;
      av_interleaved_write_frame(fmt, pkt);
    }
  };
  // A frame_size of 0 means the encoder takes any length.
  const int chunk = ctx->frame_size > 0 ? ctx->frame_size : 1024;
  for (long long at = 0; ok && at < t.frames(); at += chunk) {
    // Whole frames only (some encoders refuse a short last one); the tail is silence.
    const int n = chunk;
    // Frames of the tone still left. With 48000 frames and a chunk of 1152 the 42nd pass has 768
    // left and fills the other 384 with zeros.
    const long long real = t.frames() - at;
    frame->nb_samples = n;
    frame->format = ctx->sample_fmt;
    av_channel_layout_copy(&frame->ch_layout, &ctx->ch_layout);
    frame->sample_rate = t.rate;
    frame->pts = at;
    // The buffer is sized from the count, format and layout set above. They are set on each pass
    // because the unref at the end resets the frame.
    ok = av_frame_get_buffer(frame, 0) >= 0;
    for (int i = 0; ok && i < n; ++i)
      for (int c = 0; c < t.channels; ++c) {
        double v = i < real ? t.Value(at + i) : 0.0;
        // Planar formats have one plane per channel, indexed by i. Interleaved ones keep
        // everything in plane 0, at i * channels + c.
        switch (ctx->sample_fmt) {
          case AV_SAMPLE_FMT_FLTP: reinterpret_cast<float*>(frame->data[c])[i] = static_cast<float>(v); break;
          case AV_SAMPLE_FMT_FLT:
            reinterpret_cast<float*>(frame->data[0])[i * t.channels + c] = static_cast<float>(v);
            break;
          case AV_SAMPLE_FMT_S16P:
            reinterpret_cast<std::int16_t*>(frame->data[c])[i] = static_cast<std::int16_t>(v * 32767);
            break;
          case AV_SAMPLE_FMT_S16:
            reinterpret_cast<std::int16_t*>(frame->data[0])[i * t.channels + c] = static_cast<std::int16_t>(v * 32767);
            break;
          // An unhandled sample format ends both sample loops and then the encoding, through ok.
          default: ok = false;
        }
      }
    ok = ok && avcodec_send_frame(ctx, frame) >= 0;
    drain();
    av_frame_unref(frame);
  }
  if (ok) {
    // A null frame tells the encoder that the input is over, so it releases the packets it still
    // holds. They must be written before the trailer.
    avcodec_send_frame(ctx, nullptr);
    drain();
    ok = av_write_trailer(fmt) >= 0;
  }
  av_frame_free(&frame);
  av_packet_free(&pkt);
  avcodec_free_context(&ctx);
  // Closed before the context is freed, since the context holds the only pointer to the open file.
  if (fmt->pb) avio_closep(&fmt->pb);
  avformat_free_context(fmt);
  return ok;
}

// Binary mode and a std::string keep the bytes as given, zeros and line ends included.
inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

/// A clip of constant stereo frames, or of a ramp (frame i has value i*step).
inline std::shared_ptr<AudioClip> ConstantClip(float value, int frames) {
  // Two samples per frame, as the data is interleaved stereo.
  return AudioClip::Create("const", PcmData(2 * static_cast<size_t>(frames), value));
}
// The right channel is the left one negated, so a sample tells both its position and its channel.
// With a step of 0.001, frame 250 holds 0.25 and -0.25.
inline std::shared_ptr<AudioClip> RampClip(int frames, float step) {
  PcmData pcm;
  for (int i = 0; i < frames; ++i) {
    pcm.push_back(static_cast<float>(i) * step);
    pcm.push_back(-static_cast<float>(i) * step);
  }
  return AudioClip::Create("ramp", std::move(pcm));
}
inline std::shared_ptr<AudioClip> SilentClip(double seconds) {
  // Converts seconds to frames at the clip rate.
  return ConstantClip(0, static_cast<int>(std::llround(seconds * AudioClip::kRate)));
}

/// A headless engine plus a temporary folder for sound files.
class AudioTest : public EngineTest {
 protected:
  // Only builds the path; the file is made by whichever writer is given it.
  std::string File(const std::string& name) const { return dir / name; }

  TempDir dir{"notefall-audio"};
};

}  // namespace nf::test
