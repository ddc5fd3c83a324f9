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
    features[i].length = std::max(0.0f, (i + 1 < features.size() ? features[i + 1].timestamp : end) - features[i].timestamp);
}

// The beat tracker places beats to within a few hops; a clear onset close by
// marks where the beat really falls.
void SnapBeatsToOnsets(std::vector<Beat>& beats, const std::vector<Onset>& onsets) {
  constexpr float kReach = 0.05f;
  for (Beat& b : beats) {
    auto it = std::lower_bound(onsets.begin(), onsets.end(), b.timestamp,
                               [](const Onset& o, float t) { return o.timestamp < t; });
    float best = kReach;
    float at = b.timestamp;
    for (auto c : {it, it == onsets.begin() ? it : it - 1}) {
      if (c == onsets.end()) continue;
      float d = std::fabs(c->timestamp - b.timestamp);
      if (d < best) {
        best = d;
        at = c->timestamp;
      }
    }
    b.timestamp = at;
  }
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
  std::vector<Beat> beats;
  const size_t hops = mono.size() / kHop;
  for (size_t h = 0; h < hops; ++h) {
    if (cancel && cancel->load(std::memory_order_relaxed)) {
      error = "cancelled";
      return false;
    }
    std::copy_n(mono.begin() + static_cast<std::ptrdiff_t>(h * kHop), kHop, a.in->data);
    aubio_onset_do(a.onset, a.in, a.onsetOut);
    if (a.onsetOut->data[0] != 0) {
      // Strengths spread over tens of units, which the lane choice relies on.
      float strength = aubio_onset_get_descriptor(a.onset) * 10.0f;
      onsets.push_back({aubio_onset_get_last_s(a.onset), 0, std::isfinite(strength) ? strength : 0});
    }
    aubio_tempo_do(a.tempo, a.in, a.tempoOut);
    if (a.tempoOut->data[0] != 0) beats.push_back({aubio_tempo_get_last_s(a.tempo), 0, 0});
    if (progress && h % 256 == 0) progress->store(static_cast<float>(h) / static_cast<float>(hops));
  }
  // The first analysis frame reads as an onset whenever the audio starts
  // above silence; it is no note.
  const float firstFrame = static_cast<float>(kWindow) / static_cast<float>(rate);
  std::erase_if(onsets, [firstFrame](const Onset& o) { return o.timestamp < firstFrame; });
  SnapBeatsToOnsets(beats, onsets);
  if (onsets.empty() || beats.size() < 2) {
    error = "no beat found in the song";
    return false;
  }
  LengthsToNext(onsets, seconds);
  LengthsToNext(beats, seconds);
  // One tempo for the whole song: early estimates wander while the tracker
  // locks on, and a match reads only the first beat's.
  std::vector<float> gaps;
  for (size_t i = 0; i + 1 < beats.size(); ++i) gaps.push_back(beats[i + 1].timestamp - beats[i].timestamp);
  std::nth_element(gaps.begin(), gaps.begin() + static_cast<std::ptrdiff_t>(gaps.size() / 2), gaps.end());
  float median = gaps[gaps.size() / 2];
  if (!(median > 0)) {
    error = "no beat found in the song";
    return false;
  }
  for (Beat& b : beats) b.bpm = 60.0f / median;
  out.AddTrack(std::move(onsets));
  out.AddTrack(std::move(beats));
  if (progress) progress->store(1);
  return true;
}

}  // namespace nf::BeatSift
