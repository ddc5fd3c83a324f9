#include "audio/RhythmAnalyzer.h"

#include <aubio/aubio.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/PendingWork.h"

namespace nf::BeatSift {
namespace {

// aubio's objects, freed however the analysis ends.
struct Aubio {
  fvec_t* in = nullptr;
  fvec_t* onsetOut = nullptr;
  fvec_t* tempoOut = nullptr;
  aubio_onset_t* onset = nullptr;
  aubio_tempo_t* tempo = nullptr;
  ~Aubio() {
    if (tempo) del_aubio_tempo(tempo);
    if (onset) del_aubio_onset(onset);
    if (tempoOut) del_fvec(tempoOut);
    if (onsetOut) del_fvec(onsetOut);
    if (in) del_fvec(in);
  }
};

// Each feature lasts until the next one; the last one until the end.
template <class T>
void LengthsToNext(std::vector<T>& features, float end) {
  for (size_t i = 0; i < features.size(); ++i)
    features[i].length =
        std::max(0.0f, (i + 1 < features.size() ? features[i + 1].timestamp : end) - features[i].timestamp);
}

// Onsets within this share of a beat of the grid count as on the beat.
constexpr double kOnBeat = 0.1;

// The grid's phase: of 64 candidates over one beat, the one the onsets fall
// closest to, each weighted by its strength.
double BestPhase(const std::vector<Onset>& onsets, double period) {
  double best = 0, bestScore = -1;
  for (int k = 0; k < 64; ++k) {
    double phase = period * k / 64, score = 0;
    for (const Onset& o : onsets) {
      double d = std::fmod(o.timestamp - phase, period);
      if (d < 0) d += period;
      d = std::min(d, period - d) / (kOnBeat * period);
      if (d < 1) score += (1 - d) * std::max(o.strength, 1.0f);
    }
    if (score > bestScore) {
      bestScore = score;
      best = phase;
    }
  }
  return best;
}

// Beats on a steady grid at the song's tempo. The tracker's estimate of the
// tempo is good to a hop or so, and it reports the beats themselves only
// where the music is loud at them (a click track's beats mostly fall in
// silence); so its tempo seeds a grid whose phase and period are then fitted
// to the onsets that fall on it, by least squares.
std::vector<Beat> BeatGrid(double bpm, const std::vector<Onset>& onsets, float seconds) {
  double period = 60.0 / bpm;
  double phase = BestPhase(onsets, period);
  // Each pass reaches further from where the grid fits best, as a drifting
  // estimate lines up with more of the song.
  for (int pass = 0; pass < 12; ++pass) {
    double n = 0, sk = 0, st = 0, skk = 0, skt = 0;
    for (const Onset& o : onsets) {
      double k = std::round((o.timestamp - phase) / period);
      if (std::fabs(o.timestamp - (phase + k * period)) > kOnBeat * period) continue;
      n += 1;
      sk += k;
      st += o.timestamp;
      skk += k * k;
      skt += k * o.timestamp;
    }
    double spread = n * skk - sk * sk;
    if (n < 8 || spread <= 0) break;
    double fitted = (n * skt - sk * st) / spread;
    // A fit far from the estimate found another pattern, not this tempo.
    if (!(std::fabs(fitted - period) < 0.05 * period)) break;
    bool settled = std::fabs(fitted - period) < 1e-7 * period;
    period = fitted;
    phase = (st - period * sk) / n;
    if (settled) break;
  }
  std::vector<Beat> beats;
  double first = phase - std::floor(phase / period) * period;
  // Hundredths: a fit a hair under 120 still reads as 120.
  auto bpmOut = static_cast<float>(std::round(6000.0 / period) / 100);
  for (double t = first; t < seconds; t += period)
    beats.push_back({static_cast<float>(t), static_cast<float>(period), bpmOut});
  return beats;
}

}  // namespace

RhythmAnalyzer::~RhythmAnalyzer() { Cancel(); }

void RhythmAnalyzer::Cancel() {
  cancel_.store(true);
  if (worker_.joinable()) worker_.join();
  done_.store(true, std::memory_order_release);
}

std::string RhythmAnalyzer::error() const {
  std::lock_guard lock(errorMutex_);
  return error_;
}

void RhythmAnalyzer::Analyze(const std::shared_ptr<AudioClip>& clip, float chunkSeconds) {
  Cancel();
  cancel_.store(false);
  done_.store(false);
  progress_.store(0);
  result_.reset();
  {
    std::lock_guard lock(errorMutex_);
    error_.clear();
  }
  std::shared_ptr<const Samples> pcm = clip ? clip->pcm() : nullptr;
  if (!pcm) {
    std::lock_guard lock(errorMutex_);
    error_ = "no audio to analyse";
    done_.store(true, std::memory_order_release);
    return;
  }
  (void)chunkSeconds;  // progress is reported per hop; the chunk size only matters to callers
  const int channels = clip->channels(), rate = clip->frequency();
  // The analysis takes wall-clock time, which the headless frames keep pace with.
  worker_ = std::thread([this, pcm, channels, rate, pending = PendingWork()]() mutable {
    std::vector<float> mono(pcm->size() / static_cast<size_t>(channels));
    for (size_t i = 0; i < mono.size(); ++i) {
      float sum = 0;
      for (int c = 0; c < channels; ++c) sum += SampleToFloat((*pcm)[i * channels + c]);
      mono[i] = sum / static_cast<float>(channels);
    }
    auto data = std::make_shared<RhythmData>();
    std::string why;
    bool ok = AnalyzeMono(mono, rate, *data, why, &cancel_, &progress_);
    if (ok) {
      result_ = std::move(data);
    } else {
      std::lock_guard lock(errorMutex_);
      error_ = why;
    }
    done_.store(true, std::memory_order_release);
    pending.End();
  });
}

bool RhythmAnalyzer::AnalyzeMono(const std::vector<float>& mono, int rate, RhythmData& out, std::string& error,
                                 const std::atomic<bool>* cancel, std::atomic<float>* progress) {
  const float seconds = rate > 0 ? static_cast<float>(mono.size()) / static_cast<float>(rate) : 0;
  if (seconds < kMinSeconds) {
    error = "the song is too short to play";
    return false;
  }
  Aubio a;
  a.in = new_fvec(kHop);
  a.onsetOut = new_fvec(1);
  a.tempoOut = new_fvec(2);
  a.onset = new_aubio_onset("specflux", kWindow, kHop, static_cast<uint_t>(rate));
  a.tempo = new_aubio_tempo("default", kWindow, kHop, static_cast<uint_t>(rate));
  if (!a.in || !a.onsetOut || !a.tempoOut || !a.onset || !a.tempo) {
    error = "the rhythm analysis could not start";
    return false;
  }
  aubio_onset_set_threshold(a.onset, 0.3f);
  aubio_onset_set_minioi_s(a.onset, 0.05f);
  aubio_onset_set_silence(a.onset, -70.0f);
  aubio_tempo_set_silence(a.tempo, -70.0f);

  std::vector<Onset> onsets;
  // The detector reports an onset a few hops after its peak: the strength is
  // the peak of its detection function over those hops.
  constexpr size_t kPeakHops = 8;
  std::vector<float> recent(kPeakHops, 0.0f);
  const size_t hops = mono.size() / kHop;
  for (size_t h = 0; h < hops; ++h) {
    if (cancel && cancel->load(std::memory_order_relaxed)) {
      error = "cancelled";
      return false;
    }
    std::copy_n(mono.begin() + static_cast<std::ptrdiff_t>(h * kHop), kHop, a.in->data);
    aubio_onset_do(a.onset, a.in, a.onsetOut);
    float d = aubio_onset_get_descriptor(a.onset);
    recent[h % kPeakHops] = std::isfinite(d) ? d : 0.0f;
    if (a.onsetOut->data[0] != 0)
      onsets.push_back({aubio_onset_get_last_s(a.onset), 0, *std::max_element(recent.begin(), recent.end())});
    aubio_tempo_do(a.tempo, a.in, a.tempoOut);
    if (progress && h % 256 == 0) progress->store(static_cast<float>(h) / static_cast<float>(hops));
  }
  // The first analysis frame reads as an onset whenever the audio starts
  // above silence; it is no note.
  const float firstFrame = static_cast<float>(kWindow) / static_cast<float>(rate);
  std::erase_if(onsets, [firstFrame](const Onset& o) { return o.timestamp < firstFrame; });
  const double bpm = aubio_tempo_get_bpm(a.tempo);
  if (onsets.empty() || !(bpm >= kMinBpm && bpm <= kMaxBpm)) {
    error = "no beat found in the song";
    return false;
  }
  std::vector<Beat> beats = BeatGrid(bpm, onsets, seconds);
  if (beats.size() < 2) {
    error = "no beat found in the song";
    return false;
  }
  LengthsToNext(onsets, seconds);
  out.AddTrack(std::move(onsets));
  out.AddTrack(std::move(beats));
  if (progress) progress->store(1);
  return true;
}

}  // namespace nf::BeatSift
