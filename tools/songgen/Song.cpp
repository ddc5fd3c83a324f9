/*
 * Turns a song description into an arrangement, an instrumental track, a voice track and note
 * charts. ReadDesc checks the JSON, Compose makes chords and melody from it, and the two renderers
 * and BuildChart read that one Arrangement, so backing, singing and charted notes share the same
 * timing. Random choices come from generators seeded by the description's seed. Compose, each
 * renderer and each difficulty have their own, so an extra draw in one doesn't disturb the others.
 * A finished chart can then have its long key names swapped for short ones and back through one
 * shared table.
 */
#include "Song.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

namespace songgen {

namespace {

// The four patterns hold one bar each as 16 characters, one per 16th step, with 'x' for a hit. The
// renderer indexes them 0 to 15 without checking the length, so a shorter string would be read
// past its end.
struct Style {
  const char* kick;
  const char* snare;
  const char* hat;
  const char* bass;
  Wave bassWave;
  Wave chordWave;
  bool arp;    // chords as 16th arpeggios instead of a pad
  bool gated;  // big gated snare
  bool clap;
  // The delay is a fraction of an eighth note: 0.08 at 120 BPM moves a swung note 0.08 * 0.25 s =
  // 20 ms late.
  double swing;  // 0 = straight 16ths
  int density;   // 0 sparse, 1 medium, 2 busy
};

const std::map<std::string, Style>& Styles() {
  static const std::map<std::string, Style> styles = {
      {"pop",
       {"x.....x.x.......", "....x.......x...", "x.x.x.x.x.x.x.x.", "x.x.x.x.x.x.x.x.", Wave::Saw, Wave::Saw, false,
        false, true, 0, 1}},
      {"rock",
       {"x.......x.x.....", "....x.......x...", "x.x.x.x.x.x.x.x.", "x.x.x.x.x.x.x.x.", Wave::Saw, Wave::Square, false,
        false, false, 0, 1}},
      {"dance",
       {"x...x...x...x...", "....x.......x...", "..x...x...x...x.", "..x...x...x...x.", Wave::Saw, Wave::Saw, true,
        false, true, 0, 1}},
      {"chip",
       {"x.......x.......", "....x.......x...", "x.x.x.x.x.x.x.x.", "x.x.x.x.x.x.x.x.", Wave::Square, Wave::Square,
        true, false, false, 0, 2}},
      {"funk",
       {"x..x..x...x.....", "....x..x....x...", "xxxxxxxxxxxxxxxx", "x..x..x.x..x.x..", Wave::Saw, Wave::Square, false,
        false, true, 0.08, 2}},
      {"synth",
       {"x...x...x...x...", "....x.......x...", "x.x.x.x.x.x.x.x.", "xxxxxxxxxxxxxxxx", Wave::Saw, Wave::Saw, true,
        true, false, 0, 1}},
      {"ballad",
       {"x.........x.....", "........x.......", "x...x...x...x...", "x.......x.......", Wave::Triangle, Wave::Triangle,
        false, false, false, 0, 0}},
      {"lofi",
       {"x......x..x.....", "....x.......x...", "x.x.x.x.x.x.x.x.", "x.....x...x.....", Wave::Sine, Wave::Triangle,
        false, false, false, 0.12, 0}},
  };
  return styles;
}

// The reference points into the static table, so callers may keep it for the life of the program.
// An unknown name throws, which ReadDesc uses as its check.
const Style& StyleOf(const std::string& name) {
  auto it = Styles().find(name);
  if (it == Styles().end()) throw std::runtime_error("unknown style " + name);
  return it->second;
}

// Semitones above the tonic for scale degrees 0 to 6. Degrees count from 0 throughout, so 4 is the
// fifth.
constexpr int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
constexpr int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};

// Splits a key such as "F# minor" at the space, giving 6 with minor set. A name without a mode,
// such as "G", is major, and so is a mode word other than "minor". Note names must match the table
// exactly, including case.
int PitchClass(const std::string& key, bool* minor) {
  static const std::map<std::string, int> names = {{"C", 0},  {"C#", 1}, {"Db", 1},  {"D", 2},   {"D#", 3}, {"Eb", 3},
                                                   {"E", 4},  {"F", 5},  {"F#", 6},  {"Gb", 6},  {"G", 7},  {"G#", 8},
                                                   {"Ab", 8}, {"A", 9},  {"A#", 10}, {"Bb", 10}, {"B", 11}};
  auto space = key.find(' ');
  std::string note = key.substr(0, space);
  std::string mode = space == std::string::npos ? "major" : key.substr(space + 1);
  auto it = names.find(note);
  if (it == names.end()) throw std::runtime_error("unknown key " + key);
  *minor = mode == "minor";
  return it->second;
}

// Eighth-note rhythms of one bar: (slot, length in slots).
using Rhythm = std::vector<std::pair<int, int>>;
// A bar has eight slots. Rhythms may leave slots empty, as the one in kMedium that starts at slot
// 1 does, but each needs at least one note because Compose reads the first and last notes of a
// phrase.
const std::vector<Rhythm> kSparse = {
    {{0, 2}, {2, 2}, {4, 4}}, {{0, 3}, {3, 1}, {4, 4}}, {{0, 2}, {2, 2}, {4, 2}, {6, 2}}};
const std::vector<Rhythm> kMedium = {{{0, 1}, {1, 1}, {2, 2}, {4, 1}, {5, 1}, {6, 2}},
                                     {{0, 2}, {2, 1}, {3, 1}, {4, 2}, {6, 2}},
                                     {{1, 1}, {2, 2}, {4, 1}, {5, 3}},
                                     {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 2}, {6, 2}},
                                     {{0, 2}, {2, 2}, {4, 1}, {5, 1}, {6, 1}, {7, 1}}};
// Compose picks from this list with the fixed bounds 0 and 2, so a change in its size needs a
// change there too.
const std::vector<Rhythm> kEnding = {{{0, 2}, {2, 6}}, {{0, 1}, {1, 1}, {2, 6}}, {{0, 2}, {2, 2}, {4, 4}}};
const std::vector<Rhythm> kTutorial = {{{0, 2}, {2, 2}, {4, 2}, {6, 2}}, {{0, 2}, {4, 2}}, {{0, 4}, {4, 4}}};

// Gives the chord roots of a phrase as scale degrees, one per bar, so each row must keep four
// entries. A chorus takes the row after the drawn one, wrapping from the last to the first.
std::vector<int> Progression(bool minor, bool chorus, Rng& rng) {
  static const std::vector<std::vector<int>> major = {{0, 4, 5, 3}, {0, 5, 3, 4}, {0, 3, 4, 4}, {5, 3, 0, 4}};
  static const std::vector<std::vector<int>> minorP = {{0, 5, 2, 6}, {0, 3, 6, 2}, {0, 6, 5, 6}, {0, 3, 4, 0}};
  const auto& set = minor ? minorP : major;
  int pick = rng.Range(0, static_cast<int>(set.size()) - 1);
  if (chorus) pick = (pick + 1) % static_cast<int>(set.size());
  return set[static_cast<std::size_t>(pick)];
}

// Finds the closest degree belonging to the triad on chordRoot. The window of three either way
// covers all seven scale degrees, so a match is certain. On a tie the lower tone wins, since only
// a strictly smaller distance replaces it: degree 3 over root 0 lies between 2 and 4 and becomes
// 2.
int NearestChordTone(int degree, int chordRoot) {
  int best = degree, bestDist = 99;
  for (int d = degree - 3; d <= degree + 3; ++d) {
    // The second modulo keeps the remainder positive when d lies below the chord root.
    int rel = ((d - chordRoot) % 7 + 7) % 7;
    if (rel == 0 || rel == 2 || rel == 4) {
      int dist = std::abs(d - degree);
      if (dist < bestDist) {
        bestDist = dist;
        best = d;
      }
    }
  }
  return best;
}

// Rounds seconds to whole milliseconds.
double Round3(double v) { return std::round(v * 1000.0) / 1000.0; }

}  // namespace

// Id, style, key, tempo, length and seed are required and throw when absent; the rest have
// defaults, with the id standing in for a missing title. The key's spelling isn't checked until
// Compose.
Desc ReadDesc(const Json& j) {
  Desc d;
  d.id = j.at("id").get<std::string>();
  d.singer = j.value("singer", "");
  d.title = j.value("title", d.id);
  d.style = j.at("style").get<std::string>();
  d.key = j.at("key").get<std::string>();
  d.tempo = j.at("tempo").get<int>();
  d.length = j.at("length").get<double>();
  d.seed = j.at("seed").get<std::uint64_t>();
  d.hasVocal = j.value("hasVocal", true);
  // The id alone switches on the tutorial rules in composing and charting.
  d.tutorial = d.id == "tutorial";
  if (j.contains("stage")) d.stage = j["stage"];
  if (d.tempo < 40 || d.tempo > 240) throw std::runtime_error("tempo out of range for " + d.id);
  if (d.length < 20 || d.length > 300) throw std::runtime_error("length out of range for " + d.id);
  // Called only for its exception, so a bad style fails here and not halfway through a render.
  StyleOf(d.style);
  return d;
}

// Degrees may be negative, so the octave is rounded down, not towards zero. Degree -1 gives octave
// -1 and index 6, which in major is 11 - 12, one semitone below the tonic. Degree -7 gives index
// 0, exactly an octave below.
int Arrangement::DegreeToMidi(int degree) const {
  const int* scale = minor ? kMinor : kMajor;
  int oct = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
  int idx = degree - oct * 7;
  return tonicMidi + scale[idx] + 12 * oct;
}

// Builds the song phrase by phrase. The order of the random draws is part of the result: adding,
// removing or moving one changes everything drawn after it for the same seed.
Arrangement Compose(const Desc& d) {
  Rng rng(d.seed);
  Arrangement a;
  a.beat = 60.0 / d.tempo;
  a.bar = a.beat * 4;
  int pc = PitchClass(d.key, &a.minor);
  a.tonicMidi = 60 + pc;
  // Keeps the tonic between 55 and 66: F# stays at 66, while G would be 67 and drops to 55.
  if (a.tonicMidi > 66) a.tonicMidi -= 12;
  // Intro of two bars, phrases of four, an outro of two.
  int phrases = std::max(2, static_cast<int>(std::lround((d.length / a.bar - 4) / 4)));
  // The requested length is only approximate. At 120 BPM a bar lasts 2 s, so 60 s is 30 bars, (30
  // - 4) / 4 = 6.5 rounds to 7 phrases, and the song gets 32 bars. With the minimum of two phrases
  // it has at least 12.
  a.bars = 4 + 4 * phrases;
  // The extra two seconds lie beyond the last bar; both audio buffers are sized from this length.
  a.length = a.bars * a.bar + 2.0;

  auto verse = Progression(a.minor, false, rng);
  auto chorus = Progression(a.minor, true, rng);
  a.chordOfBar.assign(static_cast<std::size_t>(a.bars), 0);
  const Style& st = StyleOf(d.style);
  // The tutorial list overrides the style's density. Densities 1 and 2 draw from the same pool.
  const auto& pool = d.tutorial ? kTutorial : (st.density == 0 ? kSparse : kMedium);

  std::vector<MelodyNote> motif;  // the last call, answered by the other side
  for (int p = 0; p < phrases; ++p) {
    Phrase ph;
    ph.firstBar = 2 + p * 4;
    // Call and answer: the opponent sings first, the player answers; the
    // tutorial lets the player start.
    ph.player = d.tutorial ? (p % 2 == 0) : (p % 2 == 1);
    // Sections change every two phrases, so a call and its answer share one: phrases 0 and 1 are
    // verse, 2 and 3 chorus, 4 and 5 verse again.
    ph.chorus = !d.tutorial && (p / 2) % 2 == 1;
    a.phrases.push_back(ph);
    const auto& prog = ph.chorus ? chorus : verse;
    for (int b = 0; b < 4; ++b)
      a.chordOfBar[static_cast<std::size_t>(ph.firstBar + b)] = prog[static_cast<std::size_t>(b)];

    bool answer = (p % 2 == 1) && !motif.empty();
    std::vector<MelodyNote> notes;
    if (answer) {
      // Same rhythm, shifted up a step or two; the last bar is new.
      int shift = rng.Chance(0.5) ? 2 : 0;
      // The shift is either 0 or 2 scale degrees. Bars are counted from the call's first note,
      // which is in its first bar because no rhythm is empty.
      for (const auto& m : motif) {
        if (m.bar - motif.front().bar == 3) continue;
        MelodyNote n = m;
        n.bar = ph.firstBar + (m.bar - motif.front().bar);
        // Slots 0 and 4 snap to the chord of the new bar, which keeps the strong beats in harmony.
        // The other slots take the plain shifted degree, as passing notes.
        n.degree = NearestChordTone(m.degree + shift, a.chordOfBar[static_cast<std::size_t>(n.bar)]);
        if (n.slot % 4 != 0) n.degree = m.degree + shift;
        notes.push_back(n);
      }
    }
    int center = ph.chorus ? 5 : 2;
    // An answer's new last bar continues from its last copied note; a fresh phrase starts on a
    // chord tone near the centre.
    int degree = notes.empty() ? NearestChordTone(center, prog[0]) : notes.back().degree;
    // An answer already has bars 0 to 2, so only bar 3 is composed for it.
    for (int b = answer ? 3 : 0; b < 4; ++b) {
      int bar = ph.firstBar + b;
      const Rhythm& r = b == 3 && !d.tutorial
                            ? kEnding[static_cast<std::size_t>(rng.Range(0, 2))]
                            : pool[static_cast<std::size_t>(rng.Range(0, static_cast<int>(pool.size()) - 1))];
      for (auto [slot, len] : r) {
        static const int steps[] = {-2, -1, -1, 0, 1, 1, 2, -3, 3};
        // The tutorial stops at index 6 and so leaves out the two leaps of three degrees at the
        // end of the list.
        int step = steps[rng.Range(0, d.tutorial ? 6 : 8)];
        degree += step;
        // Pulls the line back towards the centre instead of clamping it. In a verse the centre is
        // 2, so a jump from 6 to 9 becomes 7, still slightly outside, and the next step is pulled
        // again if it stays there.
        if (degree > center + 4) degree -= 2;
        if (degree < center - 4) degree += 2;
        if (slot % 4 == 0) degree = NearestChordTone(degree, a.chordOfBar[static_cast<std::size_t>(bar)]);
        MelodyNote n;
        n.bar = bar;
        n.slot = slot;
        n.dur = len;  // slots for now
        n.degree = degree;
        notes.push_back(n);
      }
    }
    // Copied notes still carry the call's phrase and side, so these fields are set afresh on every
    // note.
    for (auto& n : notes) {
      n.phrase = p;
      n.player = ph.player;
      n.chorus = ph.chorus;
      n.vowel = rng.Range(0, 4);
      n.phraseEnd = false;
    }
    if (!notes.empty()) notes.back().phraseEnd = true;
    // The motif must keep durations in slots. The loop below converts copies of the notes to
    // seconds, so neither notes nor motif is altered by it.
    motif = notes;
    for (auto n : notes) {
      double slotSec = a.beat / 2;
      double swing = (n.slot % 2 == 1) ? StyleOf(d.style).swing * slotSec : 0.0;
      n.time = Round3(a.BarTime(n.bar) + n.slot * slotSec + swing);
      // Leaves a gap before the next note: half a slot for notes of three slots or more, 15 % of a
      // slot for shorter ones. At 120 BPM a slot is 0.25 s, so a four-slot note sounds for 0.875
      // s.
      double durSec = n.dur * slotSec - (n.dur >= 3 ? slotSec * 0.5 : slotSec * 0.15);
      n.dur = Round3(std::max(0.08, durSec));
      n.midi = a.DegreeToMidi(n.degree);
      a.melody.push_back(n);
    }
  }
  // Intro and outro chords.
  a.chordOfBar[0] = a.chordOfBar[1] = 0;
  a.chordOfBar[static_cast<std::size_t>(a.bars - 2)] = 0;
  a.chordOfBar[static_cast<std::size_t>(a.bars - 1)] = 0;
  return a;
}

// Mixes drums, bass and chords bar by bar into one buffer. The intro has kick, hats and pad but no
// snare, bass or arpeggio; the last bar has one kick and one long bass note.
Stereo RenderInstrumental(const Arrangement& a, const Desc& d) {
  const Style& st = StyleOf(d.style);
  Rng rng(d.seed * 7 + 3);
  Stereo out(static_cast<std::size_t>(a.length * kRate));
  double step = a.beat / 4;
  float drumGain = d.style == "ballad" || d.style == "lofi" ? 0.55f : 0.8f;
  for (int bar = 0; bar < a.bars; ++bar) {
    bool intro = bar < 2, outro = bar >= a.bars - 2;
    bool chorus = false;
    // Bars of the intro and outro belong to no phrase and so stay non-chorus.
    for (const auto& p : a.phrases)
      if (bar >= p.firstBar && bar < p.firstBar + p.bars) chorus = p.chorus;
    double t0 = a.BarTime(bar);
    int root = a.chordOfBar[static_cast<std::size_t>(bar)];
    // Drums.
    if (!(outro && bar == a.bars - 1)) {
      for (int s = 0; s < 16; ++s) {
        double t = t0 + s * step + ((s % 2 == 1) ? st.swing * a.beat / 2 : 0.0);
        if (st.kick[s] == 'x') Kick(out, t, drumGain);
        if (!intro && st.snare[s] == 'x') {
          Snare(out, t, drumGain * 0.6f, rng, st.gated);
          if (st.clap) Clap(out, t, drumGain * 0.25f, rng);
        }
        if (st.hat[s] == 'x') HiHat(out, t, drumGain * (s % 4 == 0 ? 0.22f : 0.15f), chorus && s % 4 == 2, rng);
      }
    } else {
      Kick(out, t0, drumGain);
    }
    // Phrases start at bars 2, 6, 10 and so on, so this remainder picks the first bar of each
    // chorus phrase for a louder hat.
    if (chorus && bar % 4 == 2) HiHat(out, t0, drumGain * 0.35f, true, rng);
    // Bass.
    int bassMidi = a.DegreeToMidi(root) - 24;
    ToneSpec bass;
    bass.wave = st.bassWave;
    bass.cutoff = st.bassWave == Wave::Square ? 1800 : 500;
    bass.cutoffEnv = 900;
    bass.decay = 0.12;
    bass.sustain = 0.6;
    bass.release = 0.03;
    if (bar == a.bars - 1) {
      Tone(out, t0, a.bar * 0.9, bassMidi, 0.35f, bass);
    } else if (!intro) {
      for (int s = 0; s < 16; ++s) {
        // A bass note lasts until the next 'x' or the end of the bar. In "x..x..x." the first has
        // a length of three steps and sounds for 85 % of that.
        if (st.bass[s] != 'x') continue;
        int len = 1;
        while (s + len < 16 && st.bass[s + len] != 'x') ++len;
        double t = t0 + s * step + ((s % 2 == 1) ? st.swing * a.beat / 2 : 0.0);
        int octave = (st.bassWave == Wave::Square && s % 4 == 2) ? 12 : 0;
        Tone(out, t, std::max(step * 0.8, len * step * 0.85), bassMidi + octave, 0.32f, bass);
      }
    }
    // Chords.
    int triad[3] = {root, root + 2, root + 4};
    if (st.arp && !intro) {
      ToneSpec pl;
      pl.wave = st.chordWave;
      pl.cutoff = 1500;
      pl.cutoffEnv = 2500;
      pl.decay = 0.09;
      pl.sustain = 0.15;
      pl.release = 0.05;
      for (int s = 0; s < 16; ++s) {
        // Climbs the triad, then repeats it an octave higher, a cycle of six steps that starts
        // anew at each bar.
        int deg = triad[s % 3] + (s % 6 >= 3 ? 7 : 0);
        pl.pan = (s % 2 == 0) ? -0.4f : 0.4f;
        Tone(out, t0 + s * step, step * 0.9, a.DegreeToMidi(deg) - 12 + 12, 0.07f, pl);
      }
    }
    ToneSpec pad;
    pad.wave = st.chordWave;
    pad.attack = 0.12;
    pad.decay = 0.3;
    pad.sustain = 0.8;
    pad.release = 0.25;
    pad.cutoff = st.chordWave == Wave::Square ? 1400 : 1100;
    pad.detune = st.chordWave == Wave::Saw ? 9 : 0;
    // The pad also plays under the arpeggio, so it is quieter in those styles.
    float padGain = st.arp ? 0.045f : 0.075f;
    double padLen = bar == a.bars - 1 ? a.bar * 0.95 : a.bar * 0.98;
    for (int k = 0; k < 3; ++k) {
      pad.pan = static_cast<float>(k - 1) * 0.5f;
      Tone(out, t0, padLen, a.DegreeToMidi(triad[k]) - 12, padGain, pad);
    }
    if (d.style == "lofi" || d.style == "ballad")  // a soft seventh on top
      Tone(out, t0, padLen, a.DegreeToMidi(root + 6) - 12, padGain * 0.6f, pad);
  }
  return out;
}

// Sings the whole melody into one buffer, with the player and the opponent told apart by formant
// shift and by side.
Stereo RenderVoices(const Arrangement& a, const Desc& d) {
  Rng rng(d.seed * 13 + 5);
  Stereo out(static_cast<std::size_t>(a.length * kRate));
  double prev = 0;
  int prevPhrase = -1;
  for (const auto& n : a.melody) {
    VoiceSpec v;
    v.formantShift = n.player ? 1.1 : 0.9;
    v.pan = n.player ? 0.2f : -0.2f;
    // Phrases alternate between singers, so without this reset Sing would be handed the other
    // singer's last pitch as the previous one.
    if (n.phrase != prevPhrase) prev = 0;
    Sing(out, n.time, n.dur, n.midi, prev, n.vowel, 0.22f, v, rng);
    prev = n.midi;
    prevPhrase = n.phrase;
  }
  // Runs once, after all notes are in the buffer, with a delay of three quarters of a beat.
  Echo(out, a.beat * 0.75, 0.3f, 0.25f);
  return out;
}

namespace {

struct ChartNote {
  double time = 0, length = 0;
  int lane = 0;
  bool player = false;
  int phrase = 0;
  std::string tag;
};

// Folds degrees onto four lanes, so neighbouring degrees use neighbouring lanes with a wrap.
// Degree 5 gives lane 1, and -1 gives 3 rather than a negative lane.
int LaneOf(int degree) { return ((degree % 4) + 4) % 4; }

using Rows = std::vector<std::vector<ChartNote>>;

// Counts notes, not rows, so a two-lane chord counts twice.
int CountNotes(const Rows& rows) {
  int count = 0;
  for (const auto& r : rows) count += static_cast<int>(r.size());
  return count;
}

// The rows of one difficulty as the melody gives them, in time order.
Rows MelodyRows(const Arrangement& a, const Desc& d, Difficulty diff) {
  Rng rng(d.seed * 31 + static_cast<std::uint64_t>(diff));
  // Sung lengths are already shortened: three slots sound for 1.25 beats and stay taps, four sound
  // for 1.75 beats and become holds.
  const double holdFrom = a.beat * 1.4;  // notes this long become holds
  std::vector<std::vector<ChartNote>> rows;
  // Far enough before the song for the first note to pass the gap tests.
  double lastTime = -10;
  bool tagged = d.stage.value("tags", false);
  for (std::size_t i = 0; i < a.melody.size(); ++i) {
    const auto& m = a.melody[i];
    bool easyLike = diff == Difficulty::Easy || d.tutorial;
    if (easyLike) {
      // Easy and the tutorial keep only notes on a beat. The factor 0.99 allows for times rounded
      // to milliseconds. At 240 BPM a beat is 0.25 s, so the 0.4 s floor takes over and at most
      // every second beat is used.
      if (m.slot % 2 != 0) continue;
      if (m.time - lastTime < std::max(a.beat * 0.99, 0.4)) continue;
    } else if (m.time - lastTime < (diff == Difficulty::Normal ? 0.24 : 0.12)) {
      continue;  // fast songs: keep normal playable
    }
    ChartNote n;
    n.time = m.time;
    n.lane = LaneOf(m.degree);
    n.player = m.player;
    n.phrase = m.phrase;
    // The three length rules build on each other in order: Normal and Hard hold every long note,
    // Easy only a long one that ends a phrase, and the tutorial then overrides both.
    if (m.dur >= holdFrom && diff != Difficulty::Easy) n.length = m.dur;
    if (diff == Difficulty::Easy && m.phraseEnd && m.dur >= holdFrom) n.length = m.dur;
    if (d.tutorial) n.length = m.phraseEnd ? m.dur : 0.0;  // one gentle hold a phrase
    // The tagged stage marks its chorus notes; the stage maps them to its own note look.
    if (tagged && m.chorus && m.slot % 4 == 0) n.tag = "wave";
    std::vector<ChartNote> row{n};
    if (diff == Difficulty::Hard && m.chorus && m.slot == 0 && n.length == 0) {
      ChartNote second = n;
      // Two lanes away can't fall on the first note's lane. The tag is cleared so that only the
      // first note of the pair carries it.
      second.lane = (n.lane + 2) % 4;
      second.tag.clear();
      row.push_back(second);
    }
    rows.push_back(row);
    // Set only for kept notes, so the gap is measured from the last note in the chart and not from
    // a skipped one.
    lastTime = m.time;
    // Hard fills long gaps inside a phrase with notes on the beat.
    if (diff == Difficulty::Hard && !d.tutorial && i + 1 < a.melody.size() && a.melody[i + 1].phrase == m.phrase) {
      double end = m.time + std::max(m.dur, a.beat * 0.5);
      double next = a.melody[i + 1].time;
      // First beat after the note ends. If a two-slot note at slot 6 is followed by a bar that
      // starts at slot 1, this lands on the empty downbeat, half a beat before the next note and
      // so just outside the 0.45 beat margin.
      double beatT = std::ceil((end + 0.01 - a.BarTime(0)) / a.beat) * a.beat;
      for (; beatT < next - a.beat * 0.45; beatT += a.beat) {
        // After a hold the player gets at least 0.4 of a beat to release before a fill note.
        if (n.length > 0 && beatT < m.time + n.length + a.beat * 0.4) continue;
        ChartNote f;
        f.time = Round3(beatT);
        f.lane = rng.Range(0, 3);
        f.player = m.player;
        f.phrase = m.phrase;
        rows.push_back({f});
      }
    }
  }
  // Every row has at least one note, and all notes in it share a time, so the first can stand for
  // the row.
  std::stable_sort(rows.begin(), rows.end(), [](const auto& x, const auto& y) { return x[0].time < y[0].time; });
  return rows;
}

// Easy drops plain single taps, spread evenly, until it has at most `target`
// notes. Holds and each side's first note stay (the tutorial's lessons need them).
void ThinTo(Rows& rows, int target) {
  int excess = CountNotes(rows) - target;
  if (excess <= 0) return;
  std::vector<std::size_t> candidates;
  bool seen[2] = {false, false};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto& r = rows[i];
    bool first = !seen[r[0].player ? 1 : 0];
    seen[r[0].player ? 1 : 0] = true;
    if (!first && r.size() == 1 && r[0].length == 0) candidates.push_back(i);
  }
  // Each candidate row holds exactly one note, so dropping a row lowers the count by one. When
  // candidates run out, the chart stays above the target.
  std::size_t drop = std::min(candidates.size(), static_cast<std::size_t>(excess));
  std::vector<bool> dropped(rows.size(), false);
  // With 10 candidates and 4 to drop this picks 0, 2, 5 and 7. As drop is no larger than the
  // number of candidates, no index repeats, and with drop at 0 the division isn't reached.
  for (std::size_t k = 0; k < drop; ++k) dropped[candidates[(k * candidates.size()) / drop]] = true;
  Rows kept;
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (!dropped[i]) kept.push_back(std::move(rows[i]));
  rows = std::move(kept);
}

// Hard doubles plain single taps into two-lane chords, spread evenly, until it
// has at least `target` notes.
void ChordTo(Rows& rows, int target) {
  int missing = target - CountNotes(rows);
  if (missing <= 0) return;
  std::vector<std::size_t> candidates;
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].size() == 1 && rows[i][0].length == 0) candidates.push_back(i);
  // Each chord adds one note. With too few plain taps the chart stays below the target.
  std::size_t add = std::min(candidates.size(), static_cast<std::size_t>(missing));
  for (std::size_t k = 0; k < add; ++k) {
    auto& r = rows[candidates[(k * candidates.size()) / add]];
    ChartNote second = r[0];
    second.lane = (r[0].lane + 2) % 4;
    second.tag.clear();
    r.push_back(second);
  }
}

}  // namespace

Json BuildChart(const Arrangement& a, const Desc& d, Difficulty diff) {
  Rows rows = MelodyRows(a, d, diff);
  // Clear steps between the difficulties whatever the melody: easy at most
  // 80 % of normal's notes, hard at least 120 %.
  if (diff != Difficulty::Normal) {
    // The same seed and rules rebuild exactly the rows of the normal chart, so the charts can be
    // built in any order. Easy's limit rounds down and hard's rounds up: 51 normal notes give 40
    // and 62.
    int normal = CountNotes(MelodyRows(a, d, Difficulty::Normal));
    if (diff == Difficulty::Easy)
      ThinTo(rows, normal * 4 / 5);
    else
      ChordTo(rows, (normal * 6 + 4) / 5);
  }

  // Indexed by the numeric value of diff, so the order must follow the Difficulty enum.
  static const double offsets[] = {-1.0, 0.0, 1.0};
  Json chart;
  chart["songName"] = d.title;
  chart["singer"] = d.singer;
  chart["bpm"] = d.tempo;
  chart["speed_offset"] = d.tutorial ? -1.0 : offsets[static_cast<int>(diff)];
  // Taken after thinning or doubling, since the star scores are one, two and three times this
  // count.
  int count = CountNotes(rows);
  chart["num_note"] = count;
  chart["min_length"] = 0;
  chart["max_length"] = static_cast<int>(std::lround(a.length * 1000));
  chart["score_star_1"] = count;
  chart["score_star_2"] = count * 2;
  chart["score_star_3"] = count * 3;
  Json track = Json::array();
  for (const auto& ph : a.phrases) {
    // The phrase's index comes from its address, so ph must stay a reference into a.phrases; a
    // copy would give a meaningless index.
    int pi = static_cast<int>(&ph - a.phrases.data());
    Json groups = Json::array();
    for (const auto& r : rows) {
      if (r[0].phrase != pi) continue;
      Json group = Json::array();
      for (const auto& n : r) {
        Json sec;
        sec["num"] = 1;
        sec["note_id"] = n.lane;
        sec["mustHitSection"] = n.player;
        if (!n.tag.empty()) sec["note_tag"] = n.tag;
        sec["length"] = n.length;
        // Holds grow with their length, 0.875 s giving 7.0, while taps and holds up to 0.2 s get
        // the minimum of 1.6.
        sec["size_y"] = Round3(std::max(1.6, n.length * 8.0));
        sec["start_time"] = n.time;
        Json note;
        note["note_id"] = n.lane;
        note["start_time"] = n.time;
        note["vol"] = 1.0;
        note["length"] = n.length;
        note["sub_size_y"] = 0.0;
        sec["notes"] = Json::array({note});
        sec["extra_notes"] = Json::array();
        group.push_back(sec);
      }
      groups.push_back(group);
    }
    if (groups.empty()) continue;  // the cursor needs a group in every segment
    Json seg;
    // Segment times are whole milliseconds, unlike the note times inside them, which are seconds.
    seg["start_time"] = static_cast<int>(std::lround(a.BarTime(ph.firstBar) * 1000));
    seg["end_time"] = static_cast<int>(std::lround(a.BarTime(ph.firstBar + ph.bars) * 1000));
    seg["speed"] = 1.0;
    seg["offset_time"] = 0;
    seg["segment_name"] = std::string(ph.chorus ? "chorus" : "verse") + (ph.player ? "-player" : "-opponent");
    seg["notes"] = groups;
    track.push_back(seg);
  }
  chart["track_1"] = track;
  return chart;
}

namespace {
const std::pair<const char*, const char*> kShortKeys[] = {
    {"a1", "singer"},         {"b1", "start_time"}, {"c1", "min_length"}, {"d1", "max_length"}, {"e1", "num_note"},
    {"f1", "mustHitSection"}, {"g1", "track_1"},    {"h1", "note_id"},    {"i1", "sub_size_y"}, {"k1", "size_y"},
    {"l1", "extra_notes"},    {"n1", "length"},     {"o1", "notes"},      {"p1", "num"},        {"q1", "note_tag"}};

// Rebuilds the value recursively and renames object keys at every depth. Keys without an entry in
// the table, such as "bpm", and all values stay as they are.
Json Shorten(const Json& j) {
  if (j.is_object()) {
    Json out = Json::object();
    for (auto it = j.begin(); it != j.end(); ++it) {
      std::string key = it.key();
      for (const auto& [s, full] : kShortKeys)
        if (key == full) key = s;
      out[key] = Shorten(it.value());
    }
    return out;
  }
  if (j.is_array()) {
    Json out = Json::array();
    for (const auto& e : j) out.push_back(Shorten(e));
    return out;
  }
  return j;
}
}  // namespace

Json ToShortKeys(const Json& chart) { return Shorten(chart); }

// Works on the raw text, one table pair at a time, so "c1" becomes "min_length". Later pairs also
// search what earlier ones inserted, so no full name may contain a short one.
std::string ExpandShortKeys(std::string text) {
  for (const auto& [s, full] : kShortKeys) {
    std::string from = s, to = full;
    // Moving past the inserted name keeps the search from looking at it again for the same pair.
    for (std::size_t pos = 0; (pos = text.find(from, pos)) != std::string::npos; pos += to.size())
      text.replace(pos, from.size(), to);
  }
  return text;
}

}  // namespace songgen
