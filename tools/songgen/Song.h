// A song as composed from its one-line description: the bar grid, chords,
// the sung melody (the note pattern both the audio and the charts come from).
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "Synth.h"

namespace songgen {

using Json = nlohmann::ordered_json;

struct Desc {
  std::string id, singer, title, style, key;
  int tempo = 120;
  double length = 90;
  std::uint64_t seed = 1;
  bool hasVocal = true;
  bool tutorial = false;
  Json stage = Json::object();
};
Desc ReadDesc(const Json& j);

struct MelodyNote {
  double time = 0, dur = 0;  // seconds
  int slot = 0;              // eighth-note slot within its bar (0..7)
  int bar = 0;
  int degree = 0;  // scale degree from the tonic
  double midi = 0;
  int vowel = 0;
  int phrase = 0;
  bool player = false;  // sung by the player's side
  bool chorus = false;
  bool phraseEnd = false;
};

struct Phrase {
  int firstBar = 0, bars = 4;
  bool player = false, chorus = false;
};

struct Arrangement {
  double beat = 0.5, bar = 2.0;
  int bars = 0;
  double length = 0;  // seconds of audio
  int tonicMidi = 60;
  bool minor = false;
  std::vector<int> chordOfBar;  // scale degree of each bar's chord root
  std::vector<Phrase> phrases;
  std::vector<MelodyNote> melody;
  double BarTime(int b) const { return b * bar; }
  int DegreeToMidi(int degree) const;
};

Arrangement Compose(const Desc& d);
Stereo RenderInstrumental(const Arrangement& a, const Desc& d);
Stereo RenderVoices(const Arrangement& a, const Desc& d);

enum class Difficulty { Easy = 0, Normal = 1, Hard = 2 };
// The chart in its long-key form.
Json BuildChart(const Arrangement& a, const Desc& d, Difficulty diff);
// The same chart written with the two-character short keys.
Json ToShortKeys(const Json& chart);
// Undoes the short keys the way the game's reader does (plain text replacement).
std::string ExpandShortKeys(std::string text);

}  // namespace songgen
