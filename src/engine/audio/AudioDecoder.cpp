// FFmpeg decoding of whole files into mixer-ready 16-bit PCM.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/intreadwrite.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace nf::audio {
namespace {

// FFmpeg's own log would print to stderr for every broken file; our callers
// get the error as a result instead.
void QuietFfmpegOnce() {
  static std::once_flag once;
  std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

// Only a regular file is decoded: a FIFO, a device or a folder given as a
// song would block the read or never end. The look does not block itself.
bool IsRegularFile(const std::string& path, std::string& why) {
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    why = "cannot open " + path + ": " + std::strerror(errno);
    return false;
  }
  struct stat st {};
  bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  close(fd);
  if (!regular) why = path + " is not a regular file";
  return regular;
}

std::string AvError(int code) {
  char buf[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, buf, sizeof buf);
  return buf;
}

struct FormatCloser {
  void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};
struct CodecFreer {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct PacketFreer {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct FrameFreer {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct SwrFreer {
  void operator()(SwrContext* s) const { swr_free(&s); }
};

// Decoders add a little (encoder delay and padding) to the stated length.
constexpr double kReserveSlackSeconds = 0.25;
// Decoded audio shorter than this share of the stated length is a cut file.
constexpr double kShortFraction = 0.95;

constexpr long long kMaxSamples =
    static_cast<long long>(AudioClip::kMaxSeconds) * AudioClip::kRate * AudioClip::kChannels;

class Decoder {
 public:
  /// `pieces`: how many parts a long MP3 may decode in at once; 0 as the machine suits.
  explicit Decoder(int pieces) : pieces_(pieces) {}

  bool Run(const std::string& path, Samples& out, std::string& error, FileTags* tags = nullptr) {
    if (!IsRegularFile(path, error)) return false;
    AVFormatContext* rawFmt = nullptr;
    // A PCM WAV asks for its data to be probed for hidden formats: by default
    // that re-runs every demuxer's probe on ever larger prefixes of the file
    // (~7 ms a sound effect). One packet settles it.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "max_probe_packets", "1", 0);
    // A path is a file, never a protocol ("pipe:0", "http://..."), whatever it is named.
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    std::string url = "file:" + path;
    int rc = avformat_open_input(&rawFmt, url.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (rc < 0) return Fail(error, "cannot open " + path + ": " + AvError(rc));
    fmt_.reset(rawFmt);
    if ((rc = avformat_find_stream_info(fmt_.get(), nullptr)) < 0)
      return Fail(error, "no stream information in " + path + ": " + AvError(rc));

    const AVCodec* codec = nullptr;
    stream_ = av_find_best_stream(fmt_.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (stream_ < 0 || !codec) return Fail(error, "no audio stream in " + path);
    if (tags) ReadTags(*tags);
    ctx_.reset(avcodec_alloc_context3(codec));
    if (!ctx_) return Fail(error, "out of memory");
    if ((rc = avcodec_parameters_to_context(ctx_.get(), fmt_->streams[stream_]->codecpar)) < 0 ||
        (rc = avcodec_open2(ctx_.get(), codec, nullptr)) < 0)
      return Fail(error, "cannot decode " + path + ": " + AvError(rc));

    packet_.reset(av_packet_alloc());
    frame_.reset(av_frame_alloc());
    if (!packet_ || !frame_) return Fail(error, "out of memory");

    out.clear();
    double expected = HeaderSeconds();
    const AVCodecParameters* par = fmt_->streams[stream_]->codecpar;
    const int pieces = pieces_ > 0 ? pieces_ : DefaultPieces();
    if (par->codec_id == AV_CODEC_ID_MP3 && par->sample_rate == AudioClip::kRate && pieces > 1) {
      if (!ReadAll(path, error)) return false;
      if (!DecodeInPieces(codec, par, pieces, out, error)) return false;
    } else {
      // Sized once from the header: growing by doubling would hold two copies
      // of a long song at its peak, and most of the second one unused.
      if (expected > 0 && expected <= AudioClip::kMaxSeconds)
        out.reserve(2 * static_cast<size_t>((expected + kReserveSlackSeconds) * AudioClip::kRate));
      while ((rc = av_read_frame(fmt_.get(), packet_.get())) >= 0) {
        bool ok = packet_->stream_index != stream_ || SendAndDrain(packet_.get(), out, error);
        av_packet_unref(packet_.get());
        if (!ok) return false;
      }
      if (rc != AVERROR_EOF) return Fail(error, "read error in " + path + ": " + AvError(rc));
      if (!Flush(out, error)) return false;
    }
    if (out.empty()) return Fail(error, "no audio decoded from " + path);
    // A damaged file is refused whole: playing on with holes or a missing
    // end would put the music out of step with its chart.
    if (damaged_ > 0) return Fail(error, path + " is damaged: " + std::to_string(damaged_) + " frames did not decode");
    double decoded = static_cast<double>(out.size() / AudioClip::kChannels) / AudioClip::kRate;
    if (expected > 0 && decoded < expected * kShortFraction)
      return Fail(error, path + " is cut short: " + std::to_string(decoded) + " s of the " + std::to_string(expected) +
                             " s its header gives");
    return true;
  }

 private:
  // Container tags first (ID3, WAV INFO), then the stream's (Ogg comments).
  void ReadTags(FileTags& tags) const {
    auto read = [&](const char* key) -> std::string {
      for (const AVDictionary* dict : {static_cast<const AVDictionary*>(fmt_->metadata),
                                       static_cast<const AVDictionary*>(fmt_->streams[stream_]->metadata)})
        if (const AVDictionaryEntry* e = av_dict_get(dict, key, nullptr, 0); e && e->value && *e->value)
          return e->value;
      return "";
    };
    tags.title = read("title");
    tags.artist = read("artist");
  }

  static bool Fail(std::string& error, std::string text) {
    error = std::move(text);
    return false;
  }

  // The stream's length as its header states it (an MP3's Xing/Info frame
  // count, a WAV's data size); 0 when only guessed from the bit rate.
  double HeaderSeconds() const {
    if (fmt_->duration_estimation_method == AVFMT_DURATION_FROM_BITRATE) return 0;
    const AVStream* st = fmt_->streams[stream_];
    if (st->duration != AV_NOPTS_VALUE && st->duration > 0)
      return static_cast<double>(st->duration) * av_q2d(st->time_base);
    if (fmt_->duration != AV_NOPTS_VALUE && fmt_->duration > 0)
      return static_cast<double>(fmt_->duration) / AV_TIME_BASE;
    return 0;
  }

  static bool TooLong(std::string& error) {
    return Fail(error, "longer than " + std::to_string(AudioClip::kMaxSeconds) + " seconds");
  }

  static bool Corrupt(const AVFrame& f) { return f.decode_error_flags || (f.flags & AV_FRAME_FLAG_CORRUPT); }

  // One packet of the stream into the decoder; a packet it refuses counts as damage.
  bool SendAndDrain(const AVPacket* packet, Samples& out, std::string& error) {
    int sent = avcodec_send_packet(ctx_.get(), packet);
    if (sent < 0 && sent != AVERROR(EAGAIN)) {
      ++damaged_;
      return true;
    }
    return Drain(out, error);
  }

  // The end of the stream: what the decoder and the resampler still hold.
  bool Flush(Samples& out, std::string& error) {
    avcodec_send_packet(ctx_.get(), nullptr);
    return Drain(out, error) && (!swr_ || Convert(nullptr, 0, out, error));
  }

  bool Drain(Samples& out, std::string& error) {
    for (;;) {
      int rc = avcodec_receive_frame(ctx_.get(), frame_.get());
      if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
      if (rc < 0) {
        ++damaged_;
        return true;
      }
      if (Corrupt(*frame_)) ++damaged_;
      if (!decided_) {
        decided_ = true;
        direct_ = IsDirect(*frame_);
      }
      bool ok = direct_ ? (IsDirect(*frame_) ? Append(*frame_, out, error)
                                             : Fail(error, "the audio format changes within the file"))
                        : EnsureResampler(error) && Convert(const_cast<const uint8_t**>(frame_->extended_data),
                                                            frame_->nb_samples, out, error);
      av_frame_unref(frame_.get());
      if (!ok) return false;
    }
  }

  // Float audio already at the mixer's rate (mono or stereo) needs no
  // resampler: it is interleaved and rounded to 16 bits here, the same way
  // for a whole decode and for one in pieces.
  static bool IsDirect(const AVFrame& f) {
    int channels = f.ch_layout.nb_channels;
    return f.sample_rate == AudioClip::kRate && (channels == 1 || channels == 2) &&
           (f.format == AV_SAMPLE_FMT_FLTP || f.format == AV_SAMPLE_FMT_FLT);
  }

  static bool Append(const AVFrame& f, Samples& out, std::string& error) {
    const int n = f.nb_samples;
    if (n <= 0) return true;
    size_t at = out.size();
    if (static_cast<long long>(at) + 2LL * n > kMaxSamples) return TooLong(error);
    out.resize(at + 2 * static_cast<size_t>(n));
    Write(f, out.data() + at);
    return true;
  }

  // Interleaves and rounds one frame into dst (2 * nb_samples values).
  static void Write(const AVFrame& f, std::int16_t* dst) {
    const int n = f.nb_samples;
    const bool planar = f.format == AV_SAMPLE_FMT_FLTP;
    const bool mono = f.ch_layout.nb_channels == 1;
    const auto* l = reinterpret_cast<const float*>(f.extended_data[0]);
    const auto* r = mono ? l : planar ? reinterpret_cast<const float*>(f.extended_data[1]) : l + 1;
    const int stride = planar || mono ? 1 : 2;
    for (int i = 0; i < n; ++i) {
      dst[2 * i] = FloatToSample(l[i * stride]);
      dst[2 * i + 1] = FloatToSample(r[i * stride]);
    }
  }

  // A long MP3 decodes in pieces on several threads. An MP3 frame leans on
  // the few before it (the bit reservoir, the overlap of its transforms), so
  // each piece starts a few frames early and drops what those give: the
  // joined result is the same, sample for sample, as one decoder's.
  static constexpr int kWarmUpPackets = 8;
  static constexpr size_t kMinPacketsAPiece = 500;  // ~12 s of sound

  static int DefaultPieces() {
    unsigned cores = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(cores / 2, 1u, 4u));
  }

  // The whole stream's packets, read ahead of a decode in pieces. Their
  // bytes lie back to back in one buffer rather than in a buffer each (with
  // its padding and bookkeeping, twice the file's size); a packet carrying
  // side data (the encoder delay to drop) is kept whole. The decoder is
  // handed a view, which it copies with the padding it needs.
  class PacketList {
   public:
    ~PacketList() {
      for (Entry& e : entries_) av_packet_free(&e.whole);
    }
    void Reserve(int64_t fileBytes) {
      if (fileBytes > 0) bytes_.reserve(static_cast<size_t>(fileBytes));
    }
    /// Takes the packet's contents; false when out of memory.
    bool Add(AVPacket& p) {
      Entry e{bytes_.size(), p.size, p.pts, p.dts, p.duration, p.flags, nullptr};
      if (p.side_data_elems > 0) {
        if (!(e.whole = av_packet_alloc())) return false;
        av_packet_move_ref(e.whole, &p);
      } else {
        bytes_.insert(bytes_.end(), p.data, p.data + p.size);
        av_packet_unref(&p);
      }
      entries_.push_back(e);
      return true;
    }
    size_t size() const { return entries_.size(); }
    int64_t pts(size_t k) const { return entries_[k].pts; }
    /// Packet k, as a view filled into `view` (a packet of av_packet_alloc).
    const AVPacket* Get(size_t k, AVPacket* view) const {
      const Entry& e = entries_[k];
      if (e.whole) return e.whole;
      view->buf = nullptr;
      view->data = const_cast<uint8_t*>(bytes_.data() + e.at);
      view->size = e.size;
      view->pts = e.pts;
      view->dts = e.dts;
      view->duration = e.duration;
      view->flags = e.flags;
      view->stream_index = 0;
      return view;
    }

   private:
    struct Entry {
      size_t at;
      int size;
      int64_t pts, dts, duration;
      int flags;
      AVPacket* whole;
    };
    std::vector<uint8_t> bytes_;
    std::vector<Entry> entries_;
  };

  bool ReadAll(const std::string& path, std::string& error) {
    int rc;
    packets_.Reserve(fmt_->pb ? avio_size(fmt_->pb) : 0);
    while ((rc = av_read_frame(fmt_.get(), packet_.get())) >= 0) {
      if (packet_->stream_index != stream_) {
        av_packet_unref(packet_.get());
        continue;
      }
      if (!packets_.Add(*packet_)) return Fail(error, "out of memory");
    }
    if (rc != AVERROR_EOF) return Fail(error, "read error in " + path + ": " + AvError(rc));
    return true;
  }

  // A piece writes straight into its own stretch of the song's buffer, where
  // its frames fall if every frame before it is whole; a frame short of that
  // leaves a gap, closed once all are done.
  struct Piece {
    size_t begin = 0, end = 0;  // packets
    std::int16_t* dst = nullptr;
    size_t room = 0, used = 0;  // samples
    int damaged = 0;
    bool overflow = false;
    std::string error;
  };

  static void DecodePiece(const AVCodec* codec, const AVCodecParameters* par, const PacketList& packets, Piece& piece) {
    std::unique_ptr<AVCodecContext, CodecFreer> ctx(avcodec_alloc_context3(codec));
    std::unique_ptr<AVFrame, FrameFreer> frame(av_frame_alloc());
    std::unique_ptr<AVPacket, PacketFreer> view(av_packet_alloc());
    int rc;
    if (!ctx || !frame || !view) {
      piece.error = "out of memory";
      return;
    }
    if ((rc = avcodec_parameters_to_context(ctx.get(), par)) < 0 ||
        (rc = avcodec_open2(ctx.get(), codec, nullptr)) < 0) {
      piece.error = "cannot decode: " + AvError(rc);
      return;
    }
    const size_t from = piece.begin > kWarmUpPackets ? piece.begin - kWarmUpPackets : 0;
    const int64_t keepFrom = packets.pts(piece.begin);
    auto drain = [&](bool warm) {
      while ((rc = avcodec_receive_frame(ctx.get(), frame.get())) != AVERROR(EAGAIN) && rc != AVERROR_EOF) {
        if (rc < 0) {
          piece.damaged += warm ? 0 : 1;
          return true;
        }
        bool early = piece.begin > 0 && frame->pts < keepFrom;
        bool ok = true;
        if (!early) {
          if (Corrupt(*frame)) ++piece.damaged;
          size_t n = 2 * static_cast<size_t>(std::max(frame->nb_samples, 0));
          if (!IsDirect(*frame)) {
            ok = Fail(piece.error, "the audio format changes within the file");
          } else if (piece.used + n > piece.room) {
            piece.overflow = true;
            ok = false;
          } else {
            Write(*frame, piece.dst + piece.used);
            piece.used += n;
          }
        }
        av_frame_unref(frame.get());
        if (!ok) return false;
      }
      return true;
    };
    for (size_t i = from; i < piece.end; ++i) {
      bool warm = i < piece.begin;
      int sent = avcodec_send_packet(ctx.get(), packets.Get(i, view.get()));
      if (sent < 0 && sent != AVERROR(EAGAIN)) {
        piece.damaged += warm ? 0 : 1;
        continue;
      }
      if (!drain(warm)) return;
    }
    avcodec_send_packet(ctx.get(), nullptr);
    drain(false);
  }

  // The collected packets through the one decoder, as for a file too odd to split.
  bool DecodeCollected(Samples& out, std::string& error) {
    std::unique_ptr<AVPacket, PacketFreer> view(av_packet_alloc());
    if (!view) return Fail(error, "out of memory");
    for (size_t k = 0; k < packets_.size(); ++k)
      if (!SendAndDrain(packets_.Get(k, view.get()), out, error)) return false;
    return Flush(out, error);
  }

  bool DecodeInPieces(const AVCodec* codec, const AVCodecParameters* par, int pieces, Samples& out,
                      std::string& error) {
    const PacketList& packets = packets_;
    const size_t n = packets.size();
    // Each piece finds where it starts by time stamps and its place by the
    // frame size: a stream without them is decoded whole.
    bool stamped = true;
    for (size_t k = 0; k < n; ++k) stamped = stamped && packets.pts(k) != AV_NOPTS_VALUE;
    const size_t frameSize = par->frame_size > 0 ? static_cast<size_t>(par->frame_size) : 0;
    const size_t count = std::min<size_t>(static_cast<size_t>(pieces), n / kMinPacketsAPiece);
    if (!stamped || frameSize == 0 || count < 2) return DecodeCollected(out, error);
    // The encoder delay the first packet asks to drop shifts every later piece.
    size_t skip = 0;
    size_t sideSize = 0;
    std::unique_ptr<AVPacket, PacketFreer> first(av_packet_alloc());
    if (!first) return Fail(error, "out of memory");
    if (const uint8_t* side =
            n ? av_packet_get_side_data(packets.Get(0, first.get()), AV_PKT_DATA_SKIP_SAMPLES, &sideSize) : nullptr;
        side && sideSize >= 4)
      skip = std::min<size_t>(AV_RL32(side), frameSize);
    if (static_cast<long long>(2 * n * frameSize) > kMaxSamples) return TooLong(error);
    std::vector<Piece> parts(count);
    out.clear();
    out.resize(2 * (n * frameSize - skip));
    for (size_t k = 0; k < count; ++k) {
      parts[k].begin = n * k / count;
      parts[k].end = n * (k + 1) / count;
      size_t at = k == 0 ? 0 : 2 * (parts[k].begin * frameSize - skip);
      size_t to = k + 1 == count ? out.size() : 2 * (parts[k].end * frameSize - skip);
      parts[k].dst = out.data() + at;
      parts[k].room = to - at;
    }
    {
      std::vector<std::thread> workers;
      for (size_t k = 1; k < count; ++k)
        workers.emplace_back(DecodePiece, codec, par, std::cref(packets), std::ref(parts[k]));
      DecodePiece(codec, par, packets, parts[0]);
      for (auto& w : workers) w.join();
    }
    for (const Piece& piece : parts) {
      if (!piece.error.empty()) return Fail(error, piece.error);
      if (piece.overflow) {
        // Frames larger than the stream says: decoded again in one go.
        out.clear();
        return DecodeCollected(out, error);
      }
    }
    size_t total = 0;
    for (const Piece& piece : parts) {
      damaged_ += piece.damaged;
      if (piece.dst != out.data() + total)
        std::memmove(out.data() + total, piece.dst, piece.used * sizeof(std::int16_t));
      total += piece.used;
    }
    out.resize(total);
    return true;
  }

  // Built from the first decoded frame, whose layout is the truth (stream
  // headers of some files leave it unset).
  bool EnsureResampler(std::string& error) {
    if (swr_) return true;
    AVChannelLayout in{};
    if (frame_->ch_layout.nb_channels > 0 && frame_->ch_layout.order != AV_CHANNEL_ORDER_UNSPEC)
      av_channel_layout_copy(&in, &frame_->ch_layout);
    else
      av_channel_layout_default(&in, frame_->ch_layout.nb_channels > 0 ? frame_->ch_layout.nb_channels : 1);
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    SwrContext* raw = nullptr;
    int rc = swr_alloc_set_opts2(&raw, &stereo, AV_SAMPLE_FMT_S16, AudioClip::kRate, &in,
                                 static_cast<AVSampleFormat>(frame_->format), frame_->sample_rate, 0, nullptr);
    // A mono file plays at full level in both ears, not 3 dB down.
    if (rc >= 0 && in.nb_channels == 1) {
      const double both[2] = {1.0, 1.0};
      swr_set_matrix(raw, both, 1);
    }
    av_channel_layout_uninit(&in);
    swr_.reset(raw);
    if (rc < 0 || !swr_ || frame_->sample_rate <= 0 || (rc = swr_init(swr_.get())) < 0)
      return Fail(error, "cannot convert the audio format: " + AvError(rc));
    return true;
  }

  bool Convert(const uint8_t** in, int inFrames, Samples& out, std::string& error) {
    int room = swr_get_out_samples(swr_.get(), inFrames);
    if (room <= 0) return true;
    size_t at = out.size();
    if (static_cast<long long>(at) + 2LL * room > kMaxSamples) return TooLong(error);
    out.resize(at + 2 * static_cast<size_t>(room));
    auto* dst = reinterpret_cast<uint8_t*>(out.data() + at);
    int got = swr_convert(swr_.get(), &dst, room, in, inFrames);
    if (got < 0) return Fail(error, "conversion failed: " + AvError(got));
    out.resize(at + 2 * static_cast<size_t>(got));
    return true;
  }

  std::unique_ptr<AVFormatContext, FormatCloser> fmt_;
  std::unique_ptr<AVCodecContext, CodecFreer> ctx_;
  std::unique_ptr<AVPacket, PacketFreer> packet_;
  std::unique_ptr<AVFrame, FrameFreer> frame_;
  std::unique_ptr<SwrContext, SwrFreer> swr_;
  PacketList packets_;
  int stream_ = -1;
  int damaged_ = 0;
  bool decided_ = false, direct_ = false;
  int pieces_ = 0;
};

// A failed decode leaves `out` empty, its memory given back.
bool Decode(const std::string& path, Samples& out, std::string& error, int pieces, FileTags* tags) {
  QuietFfmpegOnce();
  Decoder d(pieces);
  if (d.Run(path, out, error, tags)) return true;
  out.clear();
  out.shrink_to_fit();
  return false;
}

}  // namespace

bool DecodeFile(const std::string& path, Samples& out, std::string& error, FileTags& tags) {
  return Decode(path, out, error, 0, &tags);
}

bool DecodeFile(const std::string& path, Samples& out, std::string& error, int pieces) {
  return Decode(path, out, error, pieces, nullptr);
}

}  // namespace nf::audio
