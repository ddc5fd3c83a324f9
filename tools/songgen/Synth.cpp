/*
 * Renders drums, synth tones and sung syllables sample by sample into a Stereo buffer, then
 * finishes that buffer and encodes it as WAV or MP3. Each event function turns its start time into
 * a frame index and passes its samples to Stereo::Add, which sums them onto what is already there,
 * so events may overlap. The noisy ones draw from the caller's Rng once per sample, so the order
 * and length of the calls decide the noise of later ones. Echo and Master rewrite the whole buffer
 * in place and belong after the last event.
 */
#include "Synth.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace songgen {

namespace {
constexpr double kPi = 3.14159265358979323846;

// Rounds to the nearest frame, so 0.32 s gives 15360. Times at or below zero give frame 0, because
// converting a negative double to size_t is undefined.
std::size_t FrameAt(double t) { return t <= 0 ? 0 : static_cast<std::size_t>(t * kRate + 0.5); }

// Band-pass biquad (constant 0 dB peak), the formant resonator of the voice.
struct BandPass {
  double b0 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  // Replaces the coefficients but keeps the sample history, so Sing can retune a running filter.
  // The coefficient for the previous input is zero in this filter, so there is no b1 and x1 only
  // waits to become x2.
  void Set(double freq, double q) {
    double w = 2 * kPi * freq / kRate;
    double alpha = std::sin(w) / (2 * q);
    double a0 = 1 + alpha;
    b0 = alpha / a0;
    b2 = -alpha / a0;
    a1 = -2 * std::cos(w) / a0;
    a2 = (1 - alpha) / a0;
  }
  double Run(double x) {
    double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// Correction that rounds off the jump where the phase wraps, nonzero only within one step of it.
// At phase 0 it gives -1, so the saw in Osc returns -1 + 1 = 0, the middle of its jump. The phase
// must lie in 0..1.
double PolyBlep(double phase, double inc) {
  if (phase < inc) {
    double t = phase / inc;
    return t + t - t * t - 1.0;
  }
  if (phase > 1.0 - inc) {
    double t = (phase - 1.0) / inc;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

double Osc(Wave w, double phase, double inc) {
  switch (w) {
    case Wave::Saw: return 2.0 * phase - 1.0 - PolyBlep(phase, inc);
    case Wave::Square: {
      double v = phase < 0.5 ? 1.0 : -1.0;
      v += PolyBlep(phase, inc);
      // The square falls half a cycle after it rises, so the second correction takes the phase
      // shifted by 0.5 and the opposite sign.
      double p2 = phase + 0.5;
      if (p2 >= 1.0) p2 -= 1.0;
      v -= PolyBlep(p2, inc);
      return v * 0.7;
    }
    case Wave::Triangle: return 4.0 * std::fabs(phase - 0.5) - 1.0;
    case Wave::Sine: return std::sin(2 * kPi * phase);
  }
  return 0;
}

// Vowel formants (Hz) and relative gains: a, e, i, o, u.
constexpr double kFormants[5][3] = {
    {730, 1090, 2440}, {530, 1840, 2480}, {300, 2200, 3000}, {570, 840, 2410}, {330, 870, 2240}};
constexpr double kFormantGain[3] = {1.0, 0.55, 0.3};
}  // namespace

std::uint64_t Rng::Next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Keeps the top 53 bits, as many as a double holds exactly, and scales by 2 to the -53, so the
// result stays below 1.
double Rng::Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }

int Rng::Range(int lo, int hiInclusive) {
  // An empty or one-value range returns without a draw, so the generator does not advance.
  if (hiInclusive <= lo) return lo;
  return lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hiInclusive - lo + 1));
}

void Stereo::Add(std::size_t i, float v, float pan) {
  // Samples past the end are dropped, so an event's tail may overrun the buffer without the event
  // functions checking its length.
  if (i >= left.size()) return;
  // Equal-power pan.
  float a = (pan + 1.f) * 0.25f * static_cast<float>(kPi);
  // At pan 0 both sides get 0.7071 * 1.4142, about 1; at pan -1 the left gets 1.4142 and the right
  // nothing.
  left[i] += v * std::cos(a) * 1.4142f;
  right[i] += v * std::sin(a) * 1.4142f;
}

void Stereo::Mix(const Stereo& other, float gain) {
  std::size_t n = std::min(frames(), other.frames());
  for (std::size_t i = 0; i < n; ++i) {
    left[i] += other.left[i] * gain;
    right[i] += other.right[i] * gain;
  }
}

double MidiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

void Kick(Stereo& out, double t, float gain) {
  std::size_t start = FrameAt(t);
  std::size_t n = FrameAt(0.32);
  double phase = 0;
  for (std::size_t i = 0; i < n; ++i) {
    double s = static_cast<double>(i) / kRate;
    // The pitch drops from 158 Hz towards 48 Hz. The phase is summed step by step because the
    // frequency changes with every sample.
    double f = 48 + 110 * std::exp(-s / 0.035);
    phase += f / kRate;
    double env = std::exp(-s / 0.16);
    double click = s < 0.004 ? (1 - s / 0.004) * 0.4 : 0;
    out.Add(start + i, static_cast<float>((std::sin(2 * kPi * phase) * env + click) * gain), 0);
  }
}

void Snare(Stereo& out, double t, float gain, Rng& rng, bool gated) {
  std::size_t start = FrameAt(t);
  double len = gated ? 0.22 : 0.18;
  std::size_t n = FrameAt(len);
  double lp = 0, phase = 0;
  for (std::size_t i = 0; i < n; ++i) {
    double s = static_cast<double>(i) / kRate;
    double noise = rng.Noise();
    lp += 0.35 * (noise - lp);
    double hp = noise - lp;  // brighter noise
    // The gated envelope holds 0.8 for 160 ms and then drops with a 10 ms time constant; the plain
    // one decays from the start.
    double envN = gated ? (s < 0.16 ? 0.8 : 0.8 * std::exp(-(s - 0.16) / 0.01)) : std::exp(-s / 0.07);
    phase += 185.0 / kRate;
    double tone = std::sin(2 * kPi * phase) * std::exp(-s / 0.05);
    out.Add(start + i, static_cast<float>((hp * envN * 0.7 + tone * 0.5) * gain), 0.05f);
  }
}

void HiHat(Stereo& out, double t, float gain, bool open, Rng& rng) {
  std::size_t start = FrameAt(t);
  double decay = open ? 0.12 : 0.025;
  // Five time constants bring the level below 1%. An open hat draws 28800 noise values and a
  // closed one 6000, so the flag also shifts the noise of later events.
  std::size_t n = FrameAt(decay * 5);
  double lp = 0;
  for (std::size_t i = 0; i < n; ++i) {
    double s = static_cast<double>(i) / kRate;
    double noise = rng.Noise();
    lp += 0.6 * (noise - lp);
    double hp = noise - lp;
    out.Add(start + i, static_cast<float>(hp * std::exp(-s / decay) * gain), 0.25f);
  }
}

void Clap(Stereo& out, double t, float gain, Rng& rng) {
  std::size_t start = FrameAt(t);
  std::size_t n = FrameAt(0.2);
  BandPass bp;
  bp.Set(1200, 1.2);
  for (std::size_t i = 0; i < n; ++i) {
    double s = static_cast<double>(i) / kRate;
    // Full-level bursts start at 0, 11, 22 and 33 ms, the last cut short at 34 ms; between them
    // the decaying tail on the next line takes over.
    double burst = std::fmod(s, 0.011) < 0.006 && s < 0.034 ? 1.0 : 0.0;
    double env = std::max(burst, std::exp(-(s) / 0.06) * 0.8);
    out.Add(start + i, static_cast<float>(bp.Run(rng.Noise()) * env * gain * 2.5), -0.1f);
  }
}

void Tone(Stereo& out, double t, double dur, double midi, float gain, const ToneSpec& spec) {
  std::size_t start = FrameAt(t);
  double total = dur + spec.release;
  std::size_t n = FrameAt(total);
  double f = MidiToHz(midi);
  double f2 = spec.detune != 0 ? f * std::pow(2.0, spec.detune / 1200.0) : 0;
  // The second oscillator starts at another phase, so the pair does not begin in step.
  double p1 = 0, p2 = 0.37, lp = 0;
  for (std::size_t i = 0; i < n; ++i) {
    double s = static_cast<double>(i) / kRate;
    double env;
    if (s < spec.attack)
      env = s / spec.attack;
    else if (s < spec.attack + spec.decay)
      env = 1 - (1 - spec.sustain) * (s - spec.attack) / spec.decay;
    else
      env = spec.sustain;
    // The fade multiplies whatever level the envelope has at that moment, so a note shorter than
    // its attack still ends at zero.
    if (s > dur) env *= std::max(0.0, 1 - (s - dur) / spec.release);
    double vib = spec.vibrato > 0 && s > 0.15 ? std::pow(2.0, spec.vibrato * std::sin(2 * kPi * 5.2 * s) / 12.0) : 1.0;
    double inc1 = f * vib / kRate;
    double v = Osc(spec.wave, p1, inc1);
    p1 += inc1;
    if (p1 >= 1) p1 -= 1;
    if (f2 > 0) {
      double inc2 = f2 * vib / kRate;
      v = 0.5 * (v + Osc(spec.wave, p2, inc2));
      p2 += inc2;
      if (p2 >= 1) p2 -= 1;
    }
    double cut = spec.cutoff + spec.cutoffEnv * std::exp(-s / std::max(0.01, spec.decay));
    // Turns the cutoff into a one-pole coefficient; the 18000 Hz cap keeps it below half the
    // sample rate.
    double a = 1 - std::exp(-2 * kPi * std::min(cut, 18000.0) / kRate);
    lp += a * (v - lp);
    out.Add(start + i, static_cast<float>(lp * env * gain), spec.pan);
  }
}

void Sing(Stereo& out, double t, double dur, double midi, double prevMidi, int vowel, float gain, const VoiceSpec& spec,
          Rng& rng) {
  std::size_t start = FrameAt(t);
  const double release = 0.07;
  std::size_t n = FrameAt(dur + release);
  // Brings any integer into 0..4, negatives included: -1 becomes 4.
  vowel = ((vowel % 5) + 5) % 5;
  int nextVowel = (vowel + 2) % 5;  // a held note opens slowly into a second vowel
  BandPass bp[3];
  double phase = 0, breathLp = 0;
  // A prevMidi of zero or less means there is no note to glide from, so the pitch starts on
  // target.
  double glideFrom = prevMidi > 0 ? prevMidi : midi;
  for (std::size_t i = 0; i < n; ++i) {
    double s = static_cast<double>(i) / kRate;
    double m = s < 0.04 ? glideFrom + (midi - glideFrom) * (s / 0.04) : midi;
    // Vibrato grows from nothing at 0.18 s to 0.35 semitones at about 0.62 s, so short syllables
    // stay straight.
    double depth = s < 0.18 ? 0 : std::min(0.35, (s - 0.18) * 0.8);
    m += depth * std::sin(2 * kPi * 5.5 * s);
    double f = MidiToHz(m);
    double inc = f / kRate;
    double src = Osc(Wave::Saw, phase, inc) * 0.8 + Osc(Wave::Square, phase, inc) * 0.2;
    phase += inc;
    if (phase >= 1) phase -= 1;
    double noise = rng.Noise();
    breathLp += 0.2 * (noise - breathLp);
    // Re-tune the formants every 64 samples: cheap and smooth enough.
    if ((i & 63) == 0) {
      double mixV = dur > 0.4 ? std::clamp((s - 0.25) / std::max(0.1, dur - 0.25), 0.0, 1.0) * 0.6 : 0.0;
      for (int k = 0; k < 3; ++k) {
        double fr = (kFormants[vowel][k] * (1 - mixV) + kFormants[nextVowel][k] * mixV) * spec.formantShift;
        // Dividing by 60, 100 and 140 Hz fixes each formant's bandwidth, wherever its centre
        // moves.
        bp[k].Set(fr, fr / (60.0 + 40.0 * k));
      }
    }
    double excitation = src + breathLp * spec.breath * 6;
    // Consonant: a short noisy onset.
    if (s < 0.025) excitation = excitation * (s / 0.025) + noise * (1 - s / 0.025) * 0.6;
    double v = 0;
    for (int k = 0; k < 3; ++k) v += bp[k].Run(excitation) * kFormantGain[k];
    double env = s < 0.02 ? s / 0.02 : 1.0;
    if (s > dur) env *= std::max(0.0, 1 - (s - dur) / release);
    out.Add(start + i, static_cast<float>(v * env * gain * 2.2), spec.pan);
  }
}

void Echo(Stereo& buf, double delaySeconds, float feedback, float mix) {
  // At least one frame, since the ring index is taken modulo d.
  std::size_t d = std::max<std::size_t>(1, FrameAt(delaySeconds));
  std::vector<float> dl(d, 0.f), dr(d, 0.f);
  std::size_t w = 0;
  for (std::size_t i = 0; i < buf.frames(); ++i) {
    // The slot is read before it is overwritten, which makes the delay exactly d frames. A left
    // input returns on the left after d and on the right after 2d.
    float el = dl[w], er = dr[w];
    float inL = buf.left[i], inR = buf.right[i];
    // Ping-pong: each side feeds the other.
    dl[w] = inL + er * feedback;
    dr[w] = inR + el * feedback;
    buf.left[i] = inL + el * mix;
    buf.right[i] = inR + er * mix;
    w = (w + 1) % d;
  }
}

void Master(Stereo& buf, float peak) {
  // The tiny floor avoids a division by zero, so a silent buffer stays silent.
  float top = 1e-6f;
  for (std::size_t i = 0; i < buf.frames(); ++i) {
    buf.left[i] = std::tanh(buf.left[i]);
    buf.right[i] = std::tanh(buf.right[i]);
    top = std::max({top, std::fabs(buf.left[i]), std::fabs(buf.right[i])});
  }
  float g = peak / top;
  for (std::size_t i = 0; i < buf.frames(); ++i) {
    buf.left[i] *= g;
    buf.right[i] *= g;
  }
}

bool WriteWav(const std::string& path, const Stereo& buf) {
  std::ofstream f(path, std::ios::binary);
  if (!f) return false;
  auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  std::uint32_t dataBytes = static_cast<std::uint32_t>(buf.frames() * 4);
  f.write("RIFF", 4);
  // The 36 counts the header bytes after this field: 4 for WAVE, 24 for the format chunk and 8 for
  // the data chunk's head.
  u32(36 + dataBytes);
  f.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(2);
  u32(kRate);
  u32(kRate * 4);
  u16(4);
  u16(16);
  f.write("data", 4);
  u32(dataBytes);
  for (std::size_t i = 0; i < buf.frames(); ++i) {
    for (float v : {buf.left[i], buf.right[i]}) {
      auto s = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.f, 1.f) * 32767.f));
      u16(static_cast<std::uint16_t>(s));
    }
  }
  return static_cast<bool>(f);
}

bool WriteMp3(const std::string& path, const Stereo& buf, int kbps, std::string* error) {
  lame_t lame = lame_init();
  if (!lame) {
    if (error) *error = "lame_init failed";
    return false;
  }
  lame_set_in_samplerate(lame, kRate);
  lame_set_out_samplerate(lame, kRate);
  lame_set_num_channels(lame, 2);
  lame_set_brate(lame, kbps);
  lame_set_quality(lame, 5);
  // The Info/LAME tag tells decoders the encoder delay and padding, so the
  // decoded audio lines up with the chart to the sample.
  lame_set_bWriteVbrTag(lame, 1);
  if (lame_init_params(lame) < 0) {
    lame_close(lame);
    if (error) *error = "lame_init_params failed";
    return false;
  }
  std::vector<unsigned char> mp3;
  const int chunk = 8192;
  // LAME's worst case for one chunk: 1.25 * 8192 + 7200 = 17440 bytes.
  std::vector<unsigned char> out(static_cast<std::size_t>(1.25 * chunk + 7200));
  for (std::size_t pos = 0; pos < buf.frames(); pos += chunk) {
    int n = static_cast<int>(std::min<std::size_t>(chunk, buf.frames() - pos));
    int got = lame_encode_buffer_ieee_float(lame, buf.left.data() + pos, buf.right.data() + pos, n, out.data(),
                                            static_cast<int>(out.size()));
    if (got < 0) {
      lame_close(lame);
      if (error) *error = "lame encode error " + std::to_string(got);
      return false;
    }
    mp3.insert(mp3.end(), out.begin(), out.begin() + got);
  }
  int got = lame_encode_flush(lame, out.data(), static_cast<int>(out.size()));
  if (got > 0) mp3.insert(mp3.end(), out.begin(), out.begin() + got);
  unsigned char tag[8192];
  // The tag is complete only after the flush. It overwrites the frame LAME reserved at the start
  // of the stream, so the length does not change.
  std::size_t tagSize = lame_get_lametag_frame(lame, tag, sizeof tag);
  if (tagSize > 0 && tagSize <= sizeof tag && tagSize <= mp3.size()) std::copy(tag, tag + tagSize, mp3.begin());
  lame_close(lame);
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(mp3.data()), static_cast<std::streamsize>(mp3.size()));
  if (!f) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace songgen
