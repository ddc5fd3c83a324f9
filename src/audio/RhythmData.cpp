/*
 * Keeps tracks of timed features in a variant list and answers time-range and tempo queries on
 * them. AddTrack sorts a track once, on entry, and the queries then read it as stored. The
 * templates are defined here and not in the header, so other sources can link only the kinds
 * instantiated at the end.
 */
#include "audio/RhythmData.h"

#include <algorithm>
#include <cmath>

namespace nf::BeatSift {

template <class T>
void RhythmData::AddTrack(std::vector<T> features) {
  // Stable, so features with equal timestamps keep the caller's order.
  std::stable_sort(features.begin(), features.end(), [](const T& a, const T& b) { return a.timestamp < b.timestamp; });
  tracks_.emplace_back(Track<T>{std::move(features)});
}

template <class T>
const Track<T>* RhythmData::GetTrack() const {
  for (const AnyTrack& t : tracks_)
    if (const auto* track = std::get_if<Track<T>>(&t)) return track;
  return nullptr;
}

template <class T>
size_t RhythmData::IndexOf(const std::vector<T>& features, float time) {
  // Ends need not grow with the timestamps (features may overlap): a scan.
  auto it =
      std::find_if(features.begin(), features.end(), [time](const T& f) { return f.timestamp + f.length > time; });
  // Equals the feature count when nothing ends after `time`, which is still a valid end bound for
  // a range.
  return static_cast<size_t>(it - features.begin());
}

template <class T>
void RhythmData::GetFeatures(std::vector<T>& out, float start, float end) const {
  for (const AnyTrack& t : tracks_) {
    const auto* track = std::get_if<Track<T>>(&t);
    if (!track) continue;
    // With beats of length 1 at 0, 1 and 2, start 0.5 and end 1.5 give a = 0 and b = 1: the beat
    // under way at the start is included, the one under way at the end is not.
    size_t a = IndexOf(track->features, start);
    size_t b = IndexOf(track->features, end);
    if (b > a)
      out.insert(out.end(), track->features.begin() + static_cast<std::ptrdiff_t>(a),
                 track->features.begin() + static_cast<std::ptrdiff_t>(b));
  }
}

std::optional<int> RhythmData::FirstBeatTempo() const {
  const Track<Beat>* beats = GetTrack<Beat>();
  if (!beats || beats->features.empty()) return std::nullopt;
  float bpm = beats->features.front().bpm;
  // A tempo that is no number (or no tempo at all) gives no beat timer.
  if (!std::isfinite(bpm) || bpm < 1) return std::nullopt;
  // Truncates, so 128.7 gives 128.
  return static_cast<int>(bpm);
}

template void RhythmData::AddTrack<Onset>(std::vector<Onset>);
template void RhythmData::AddTrack<Beat>(std::vector<Beat>);
template const Track<Onset>* RhythmData::GetTrack<Onset>() const;
template const Track<Beat>* RhythmData::GetTrack<Beat>() const;
template void RhythmData::GetFeatures<Onset>(std::vector<Onset>&, float, float) const;
template void RhythmData::GetFeatures<Beat>(std::vector<Beat>&, float, float) const;

}  // namespace nf::BeatSift
