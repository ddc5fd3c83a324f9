// Small offline synthesiser: every sound is rendered straight into a float
// buffer, one event at a time, so the result depends only on the inputs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace songgen {

// The mixer's own rate: the game plays the files without resampling.
constexpr int kRate = 48000;

// Deterministic generator (splitmix64); std distributions differ between
// standard libraries, this does not.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next();
  double Unit();                       // [0, 1)
  int Range(int lo, int hiInclusive);  // uniform integer
  bool Chance(double p) { return Unit() < p; }
  double Noise() { return Unit() * 2.0 - 1.0; }

 private:
  std::uint64_t state_;
};

struct Stereo {
  std::vector<float> left, right;
  explicit Stereo(std::size_t frames = 0) : left(frames, 0.f), right(frames, 0.f) {}
  std::size_t frames() const { return left.size(); }
  void Add(std::size_t i, float v, float pan);  // pan -1..1
  void Mix(const Stereo& other, float gain);
};

double MidiToHz(double midi);

// Percussion and tones; each adds one event at time t (seconds).
void Kick(Stereo& out, double t, float gain);
void Snare(Stereo& out, double t, float gain, Rng& rng, bool gated);
void HiHat(Stereo& out, double t, float gain, bool open, Rng& rng);
void Clap(Stereo& out, double t, float gain, Rng& rng);

enum class Wave { Saw, Square, Triangle, Sine };

struct ToneSpec {
  Wave wave = Wave::Saw;
  double attack = 0.005, decay = 0.1, sustain = 0.7, release = 0.05;
  double cutoff = 2000;  // one-pole low-pass, Hz
  double cutoffEnv = 0;  // extra cutoff at the attack, decaying with `decay`
  double detune = 0;     // cents of a second oscillator (0 = none)
  double vibrato = 0;    // semitones
  float pan = 0;
};
void Tone(Stereo& out, double t, double dur, double midi, float gain, const ToneSpec& spec);

// A sung syllable: a buzzy source through three vowel formants.
struct VoiceSpec {
  double formantShift = 1.0;  // >1 brighter, <1 darker
  double breath = 0.04;
  float pan = 0;
};
void Sing(Stereo& out, double t, double dur, double midi, double prevMidi, int vowel, float gain, const VoiceSpec& spec,
          Rng& rng);

// Feedback echo over the whole buffer (ping-pong).
void Echo(Stereo& buf, double delaySeconds, float feedback, float mix);
// Soft clip and scale so the loudest sample sits at `peak`.
void Master(Stereo& buf, float peak);

bool WriteWav(const std::string& path, const Stereo& buf);
bool WriteMp3(const std::string& path, const Stereo& buf, int kbps, std::string* error);

}  // namespace songgen
