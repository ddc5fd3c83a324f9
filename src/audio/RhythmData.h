// The rhythm analysis of one song's audio, as a generated-song match reads
// it: tracks of timed features (onsets, beats), each kept in timestamp order.
// The analysis that fills it lives elsewhere; this is only the record and its
// queries.
#pragma once
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace nf {
class AudioClip;
}

namespace nf::BeatSift {

struct Onset {
  float timestamp = 0;
  float length = 0;
  float strength = 0;
};

struct Beat {
  float timestamp = 0;
  float length = 0;
  float bpm = 0;
};

template <class T>
struct Track {
  std::vector<T> features;  // timestamp order
};

class RhythmData {
 public:
  std::shared_ptr<AudioClip> audioClip;

  /// Appends a track; its features are put in timestamp order.
  template <class T>
  void AddTrack(std::vector<T> features);

  /// The first track of that kind, or null.
  template <class T>
  const Track<T>* GetTrack() const;

  /// Appends to `out`, for every track of that kind in order, its features
  /// from the index of `start` up to (not including) the index of `end`. The
  /// index of a time is that of the first feature ending (timestamp + length)
  /// after it, or the count. `out` is not cleared first.
  template <class T>
  void GetFeatures(std::vector<T>& out, float start, float end) const;

  /// Whole part of the tempo of the first beat; none without beats.
  std::optional<int> FirstBeatTempo() const;

 private:
  using AnyTrack = std::variant<Track<Onset>, Track<Beat>>;
  std::vector<AnyTrack> tracks_;

  template <class T>
  static size_t IndexOf(const std::vector<T>& features, float time);
};

}  // namespace nf::BeatSift
