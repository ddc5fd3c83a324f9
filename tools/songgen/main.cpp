// songgen: music, charts, stage data, sound effects and the song catalogue.
//   songgen song <song.json> <assets> [<stages>]   one song: tracks, three charts, stage file
//                                           (the stage files under <stages>, default <assets>)
//   songgen menu <song.json> <assets>       the menu music
//   songgen sfx <assets>                    the named sound effects
//   songgen catalogue <catalogue.json> <assets>   Data/SongData.json and the event list
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "Song.h"

namespace fs = std::filesystem;
using namespace songgen;

namespace {

// Throws when the file cannot be opened, and Json::parse throws on malformed text; main turns both
// into exit code 1.
Json ReadJsonFile(const std::string& path) {
  std::ifstream f(path);
  if (!f) throw std::runtime_error("cannot read " + path);
  return Json::parse(f);
}

void WriteText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  // The text goes to a sibling file first, so a reader of the real path does not meet a
  // half-written one. Staying in the same directory keeps the rename within one file system.
  fs::path tmp = path;
  tmp += ".tmp";
  {
    std::ofstream f(tmp, std::ios::binary);
    f << text;
    if (!f) throw std::runtime_error("cannot write " + path.string());
  }
  // The block above has closed the stream by now, which flushes the text before the file takes its
  // final name and replaces any earlier one.
  fs::rename(tmp, path);
}

// Turns the encoder's false and message into an exception, so the commands need no error checks of
// their own. Every MP3 is written at 128 kbps.
void WriteMp3File(const fs::path& path, const Stereo& s) {
  fs::create_directories(path.parent_path());
  std::string err;
  if (!WriteMp3(path.string(), s, 128, &err)) throw std::runtime_error(err);
}

void WriteWavFile(const fs::path& path, const Stereo& s) {
  fs::create_directories(path.parent_path());
  if (!WriteWav(path.string(), s)) throw std::runtime_error("cannot write " + path.string());
}

// Singer id from the song id: "kato_neon-alley" is sung by "kato".
std::string SingerChar(const std::string& songId) {
  if (songId == "tutorial") return "pip";
  // Without an underscore find returns npos and substr keeps the whole id, so an id like "kato" is
  // its own singer.
  return songId.substr(0, songId.find('_'));
}

// Writes the chart as JSON under assets and returns the name as it was passed in, without folder
// or extension. CmdSong stores that return value in the stage file, so the two stay in agreement.
std::string WriteChart(const fs::path& assets, const std::string& name, const Json& chart, bool shortKeys) {
  std::string text;
  if (shortKeys) {
    text = ToShortKeys(chart).dump();
    // The reader expands by plain text replacement; make sure that gives back
    // exactly this chart (a title or tag holding a short key would not).
    if (Json::parse(ExpandShortKeys(text)) != chart)
      throw std::runtime_error("short keys do not expand back for " + name);
  } else {
    // The long form is indented by one space and needs no round-trip check, because nothing has
    // been replaced in it.
    text = chart.dump(1);
  }
  WriteText(assets / (name + ".json"), text + "\n");
  return name;
}

// Builds the stage description from the song's "stage" options and the composed arrangement. Json
// keeps insertion order, so the order of the assignments is the order of keys in the written file.
// Options that are switched off still leave their key behind, mostly as null or an empty list.
Json StageFile(const Desc& d, const Arrangement& a, const Json& chartNames) {
  const Json& st = d.stage;
  std::string sceneryOf = d.id;
  Json s;
  s["id"] = d.id;
  s["cameraSize"] = 5.333;
  // The sortingOrder values used here run backdrop -100, partner 5, crowd 8, opponent 11, player
  // 12, lights 20. A new sprite needs a number in the gap where it belongs.
  s["background"] = {
      {"sprite", "maps/" + d.id + "-bg"}, {"position", {0.0, 0.9}}, {"scale", 1.0}, {"sortingOrder", -100}};
  s["myPlayer"] = {{"char", "default-pl"}, {"foot", {1.45, -0.35}}, {"scale", 1.0}, {"sortingOrder", 12}};
  s["opPlayer"] = {{"char", SingerChar(d.id)}, {"foot", {-1.45, -0.35}}, {"scale", 1.0}, {"sortingOrder", 11}};
  s["partnerPlayer"] = {{"char", "default-pt"}, {"foot", {0.0, 0.45}}, {"scale", 0.8}, {"sortingOrder", 5}};
  s["myPlayers"] = Json::array();
  s["opPlayers"] = Json::array();
  if (st.value("crowd", false))
    s["opPlayers"].push_back(
        {{"char", "default-op"}, {"tag", "crowd"}, {"foot", {-2.35, 0.1}}, {"scale", 0.75}, {"sortingOrder", 8}});
  s["tapArea"] = "";
  s["shortNote"] = "";
  s["longNote"] = "";
  s["tapEffect"] = "";
  s["backgroundMusicStart"] = "Audio/jingleStart";
  s["backgroundMusicEnd"] = "Audio/jingleEnd";
  bool carriesMusic = st.value("carriesMusic", false);
  // These names must match the files CmdSong writes: a song with vocals has "_Inst" and "_Voices",
  // one without has a single track under the bare id. For example, "kato_neon-alley" with vocals
  // gives "MusicData/kato_neon-alley_Inst".
  s["musicInst"] = carriesMusic ? Json("MusicData/" + d.id + (d.hasVocal ? "_Inst" : "")) : Json(nullptr);
  s["musicVoice"] = carriesMusic && d.hasVocal ? Json("MusicData/" + d.id + "_Voices") : Json(nullptr);
  // Empty unless the stage option "carriesCharts" is set, since CmdSong collects names only then.
  s["noteDatas"] = chartNames;
  s["video"] = st.value("video", false) ? Json("Video/" + d.id) : Json(nullptr);
  // String lights above the singers, nearer than the skyline: they pan 1.4
  // times as far as the backdrop.
  s["parallax"] = Json::array();
  if (st.value("parallax", false))
    s["parallax"].push_back({{"sprite", "maps/" + d.id + "-lights"},
                             {"position", {0.0, 3.55}},
                             {"scale", 2.0},
                             {"sortingOrder", 20},
                             {"multiplier", 0.4}});
  // A show (disco ball, sweeping spotlight) with confetti a third of the way in.
  s["show"] = st.value("show", false) ? Json{{"time", std::round(a.length / 3)}} : Json(nullptr);
  // The word game opens a little after the first phrases, for ten seconds.
  s["wordGame"] = st.value("wordGame", false) ? Json{{"time", 12.0}, {"maxTime", 10}} : Json(nullptr);
  // Turns one option into a list with at most one step. "dialogue" and "video" are reserved words,
  // and the video path includes the key, so opening and ending get separate clips. Another word
  // such as "curtain" becomes "fx/curtain-anim".
  auto seq = [&](const char* key) {
    Json list = Json::array();
    std::string v = st.value(key, "");
    if (v == "dialogue")
      list.push_back({{"dialog", "maps/" + d.id + "Dialogue"}});
    else if (v == "video")
      list.push_back({{"video", "Video/" + d.id + "-" + key}});
    else if (!v.empty())
      list.push_back({{"animator", "fx/" + v + "-anim"}});
    return list;
  };
  s["listStartAnimation"] = seq("opening");
  s["listEndAnimation"] = seq("ending");
  s["listLoseAnimation"] = seq("losing");
  s["listTick"] = Json::array();
  if (st.value("tags", false)) {
    // Each of the four lanes gets two mapping entries that differ in noteType and mappingTag, plus
    // one prefab entry: eight mappings and four prefabs in all.
    Json list = Json::array(), prefabs = Json::array();
    for (int lane = 0; lane < 4; ++lane) {
      // Chorus notes marked "wave" keep their lane; on the opponent's side
      // they turn into plain notes.
      list.push_back({{"id", lane}, {"mappingId", lane}, {"tag", "wave"}, {"mappingTag", "wave"}, {"noteType", 2}});
      list.push_back({{"id", lane}, {"mappingId", lane}, {"tag", "wave"}, {"mappingTag", ""}, {"noteType", 1}});
      prefabs.push_back({{"id", lane},
                         {"tag", "wave"},
                         {"prefab", "notes/wave-note"},
                         {"prefabLong", "notes/wave-note"},
                         {"isShortNoteOnly", true},
                         {"noteType", 0}});
    }
    s["noteMappingData"] = {{"list", list}, {"listNotePrefab", prefabs}};
    // The second entry names number 1 and the tag "splash", the same pair EventChart puts in its
    // notes, so change them together.
    s["noteEvents"] = Json::array({{{"eventType", 1},
                                    {"noteID", 0},
                                    {"noteTag", "wave"},
                                    {"mustHitSection", true},
                                    {"ignoreGenerateNote", false},
                                    {"delayTime", 0.0},
                                    {"onTrigger", {"SampleEvent"}}},
                                   {{"eventType", 2},
                                    {"noteID", 1},
                                    {"noteTag", "splash"},
                                    {"mustHitSection", false},
                                    {"ignoreGenerateNote", false},
                                    {"delayTime", 0.25},
                                    {"onTrigger", {"SampleEvent"}}}});
    // CmdSong writes this file under the same "tags" option; the name here and the one there have
    // to agree.
    s["eventChart"] = "maps/" + d.id + "-events";
  } else {
    s["noteMappingData"] = nullptr;
    s["noteEvents"] = Json::array();
    s["eventChart"] = nullptr;
  }
  // Stages the background swaps to at set music times; the stage's own look
  // is shown until the first one.
  s["listMapId"] = Json::array();
  // Both fields are required: at() throws when an entry lacks one, and the song command stops.
  // Entries keep the order of the description.
  for (const auto& e : st.value("listMapId", Json::array()))
    s["listMapId"].push_back({{"time", e.at("time").get<double>()}, {"mapId", e.at("mapId").get<std::string>()}});
  // How many of them stand built ahead (the default five holds every map of
  // a long plan in memory at once).
  if (st.contains("mapPoolSize")) s["mapPoolSize"] = st.at("mapPoolSize").get<int>();
  s["enemyDamage"] = 0.0;
  s["maxHealth"] = 0;
  s["isAllowChangeCharacter"] = true;
  s["isAllowSwapPosition"] = true;
  s["bpm"] = d.tempo;
  // Rounded to whole milliseconds, so 92.30769 becomes 92.308.
  s["musicLength"] = std::round(a.length * 1000) / 1000;
  (void)sceneryOf;
  return s;
}

// An event chart in the form the data-event handler reads: a splash at the
// first beat of every chorus.
Json EventChart(const Arrangement& a) {
  // Stays an empty array when the song has no chorus, so the file keeps the same shape.
  Json notes = Json::array();
  for (const auto& p : a.phrases) {
    if (!p.chorus) continue;
    // Bars become seconds and then milliseconds: with bars of 2.0 s, a chorus starting at bar 8
    // gives 16000.
    int ms = static_cast<int>(std::lround(a.BarTime(p.firstBar) * 1000));
    notes.push_back({{"mustHitSection", p.player}, {"sectionNotes", Json::array({Json::array({ms, 1, "splash"})})}});
  }
  // A braced pair that begins with a string becomes an object member, so this is an object "song"
  // holding an object with "notes".
  return {{"song", {{"notes", notes}}}};
}

// Composes once and derives the audio, charts and stage file from that one arrangement, which is
// what keeps them in time with each other. Audio and level charts go under assets, while the stage
// file and the charts it carries go under stages.
int CmdSong(const std::string& descPath, const fs::path& assets, const fs::path& stages) {
  Desc d = ReadDesc(ReadJsonFile(descPath));
  Arrangement a = Compose(d);
  Stereo inst = RenderInstrumental(a, d);
  Stereo voices = RenderVoices(a, d);
  if (d.hasVocal) {
    // Each track is scaled on its own, so both peak at 0.89 whatever level they were rendered at.
    Master(inst, 0.89f);
    Master(voices, 0.89f);
    WriteMp3File(assets / "MusicData" / (d.id + "_Inst.mp3"), inst);
    WriteMp3File(assets / "MusicData" / (d.id + "_Voices.mp3"), voices);
  } else {
    // Mixing comes before Master here, so the soft clip and the scaling act on the sum and the
    // single track peaks at 0.89.
    inst.Mix(voices, 1.0f);
    Master(inst, 0.89f);
    WriteMp3File(assets / "MusicData" / (d.id + ".mp3"), inst);
  }
  bool shortLevel = d.stage.value("shortKeys", false);
  // Indexed by the Difficulty values, so the order must stay easy, normal, hard; normal has no
  // suffix.
  static const char* suffix[] = {"-easy", "", "-hard"};
  Json stageCharts = Json::array();
  for (int k = 0; k < 3; ++k) {
    Json chart = BuildChart(a, d, static_cast<Difficulty>(k));
    WriteChart(assets, "Level/" + d.id + suffix[k], chart, shortLevel);
    // The stage's own copy always uses short keys, whereas the level file follows the "shortKeys"
    // option. For a hard chart the names end in "-hard" and "-notes-hard".
    if (d.stage.value("carriesCharts", false))
      stageCharts.push_back(WriteChart(stages, "maps/" + d.id + "-notes" + suffix[k], chart, true));
  }
  // Must follow the loop, because the stage file lists the chart names gathered there.
  WriteText(stages / "maps" / (d.id + ".json"), StageFile(d, a, stageCharts).dump(1) + "\n");
  if (d.stage.value("tags", false)) WriteText(stages / "maps" / (d.id + "-events.json"), EventChart(a).dump(1) + "\n");
  return 0;
}

int CmdMenu(const std::string& descPath, const fs::path& assets) {
  Json j = ReadJsonFile(descPath);
  Desc d = ReadDesc(j);
  Arrangement a = Compose(d);
  Stereo inst = RenderInstrumental(a, d);
  Stereo voices = RenderVoices(a, d);
  // The voices sit at less than half level under the music, and both end in one file whatever
  // hasVocal says.
  inst.Mix(voices, 0.45f);
  Master(inst, 0.8f);
  WriteMp3File(assets / "Audio" / (d.id + ".mp3"), inst);
  return 0;
}

// The length is a hard limit, since Stereo::Add drops what lies beyond it. Leave room for the last
// note's start, duration and release: a button's second note ends at 0.06 + 0.06 + 0.04 = 0.16 s
// of 0.25.
Stereo Blank(double seconds) { return Stereo(static_cast<std::size_t>(seconds * kRate)); }

int CmdSfx(const fs::path& assets) {
  // One generator with a fixed seed serves all the sounds, so repeated runs give the same noise.
  // Adding, removing or reordering a noisy sound changes the noise of those after it.
  Rng rng(77);
  fs::path dir = assets / "Audio";
  // Takes the buffer by value, so Master works on a copy. As Master sets the final peak, the gains
  // in the calls below mainly decide the balance inside a sound, and this argument decides its
  // loudness.
  auto save = [&](const std::string& name, Stereo s, float peak) {
    Master(s, peak);
    WriteWavFile(dir / (name + ".wav"), s);
  };
  // Shared starting point: most sounds below copy it and override a few fields, so a change here
  // reaches them too.
  ToneSpec beep;
  beep.wave = Wave::Square;
  beep.cutoff = 4000;
  beep.decay = 0.08;
  beep.sustain = 0.5;
  beep.release = 0.04;
  // Miss: three dull, falling thuds.
  for (int k = 1; k <= 3; ++k) {
    Stereo s = Blank(0.35);
    ToneSpec thud = beep;
    thud.wave = Wave::Saw;
    thud.cutoff = 700;
    // Each variant sits two semitones below the one before: MIDI 50, 48 and 46, with the second
    // thud five semitones lower and 60 ms later.
    Tone(s, 0, 0.12, 52 - k * 2, 0.5f, thud);
    Tone(s, 0.06, 0.14, 47 - k * 2, 0.4f, thud);
    HiHat(s, 0, 0.2f, false, rng);
    save("missnote" + std::to_string(k), s, 0.7f);
  }
  {
    Stereo s = Blank(0.6);
    ToneSpec bell = beep;
    bell.wave = Wave::Triangle;
    bell.decay = 0.3;
    bell.sustain = 0.2;
    Tone(s, 0, 0.15, 76, 0.5f, bell);
    Tone(s, 0.09, 0.3, 83, 0.5f, bell);
    save("confirmMenu", s, 0.8f);
  }
  {
    Stereo s = Blank(0.08);
    Tone(s, 0, 0.02, 88, 0.4f, beep);
    save("clickText", s, 0.5f);
  }
  {
    Stereo s = Blank(0.07);
    Tone(s, 0, 0.03, 79, 0.4f, beep);
    save("pixelText", s, 0.45f);
  }
  // Count-in: four ticks climbing, then a bright hit.
  for (int k = 1; k <= 4; ++k) {
    Stereo s = Blank(0.45);
    // The ticks are MIDI 66, 68, 70 and 72; the chord of "intro5" then starts on the 72 reached by
    // the last one.
    Tone(s, 0, 0.1, 64 + k * 2, 0.5f, beep);
    Kick(s, 0, 0.5f);
    save("intro" + std::to_string(k), s, 0.75f);
  }
  {
    Stereo s = Blank(0.9);
    ToneSpec chord = beep;
    chord.wave = Wave::Saw;
    chord.cutoff = 3000;
    chord.decay = 0.4;
    chord.sustain = 0.3;
    // Four notes sound at once, hence the lower gain for each.
    for (int m : {72, 76, 79, 84}) Tone(s, 0, 0.4, m, 0.25f, chord);
    Kick(s, 0, 0.7f);
    Snare(s, 0, 0.5f, rng, false);
    save("intro5", s, 0.85f);
  }
  {
    Stereo s = Blank(1.6);
    ToneSpec sad = beep;
    sad.wave = Wave::Triangle;
    sad.decay = 0.4;
    sad.sustain = 0.4;
    sad.release = 0.3;
    int notes[] = {67, 63, 60, 55};
    for (int i = 0; i < 4; ++i) Tone(s, i * 0.22, i == 3 ? 0.7 : 0.2, notes[i], 0.45f, sad);
    save("gameOverEnd", s, 0.8f);
  }
  struct Btn {
    const char* name;
    int a, b;
  };
  for (Btn b : {Btn{"se_bt", 81, 0}, Btn{"se_bt_ok", 79, 86}, Btn{"se_bt_cancel", 74, 67}}) {
    Stereo s = Blank(0.25);
    Tone(s, 0, 0.04, b.a, 0.4f, beep);
    // A second note of 0 means a single beep. The "ok" button rises from 79 to 86 and "cancel"
    // falls from 74 to 67, seven semitones each way.
    if (b.b) Tone(s, 0.06, 0.06, b.b, 0.4f, beep);
    save(b.name, s, 0.6f);
  }
  // Stage opening and closing jingles.
  for (int k = 0; k < 2; ++k) {
    Stereo s = Blank(4.5);
    ToneSpec pad;
    pad.wave = Wave::Saw;
    pad.attack = 0.1;
    pad.decay = 0.5;
    pad.sustain = 0.6;
    pad.release = 0.6;
    pad.cutoff = 1500;
    pad.detune = 8;
    // The closing row is the opening row reversed, so one jingle climbs an octave and the other
    // comes back down.
    int prog[2][4] = {{60, 65, 67, 72}, {72, 67, 65, 60}};
    for (int i = 0; i < 4; ++i) {
      double t = i * 0.9;
      int r = prog[k][i];
      // A major chord around r, with the root an octave down and the fifth below: 60 gives 48, 55,
      // 60 and 64. With its 0.6 s release each chord rings on into the next, which starts 0.9 s
      // later.
      for (int m : {r - 12, r - 5, r, r + 4}) Tone(s, t, 0.8, m, 0.1f, pad);
      Kick(s, t, 0.6f);
      HiHat(s, t + 0.45, 0.2f, false, rng);
    }
    save(k == 0 ? "jingleStart" : "jingleEnd", s, 0.8f);
  }
  return 0;
}

std::string CharIcon(const std::string& charId) { return "icons/" + charId; }

// Songs of the weeks that ship as downloads keep their stages in week packs.
bool InPackWeek(const Json& catalogue, const Json& s) {
  std::string week = s.value("weekId", "");
  // Entries that are not strings are skipped, and a catalogue without "packWeeks" packs no week at
  // all.
  for (const auto& w : catalogue.value("packWeeks", Json::array()))
    if (w.is_string() && w.get<std::string>() == week) return true;
  return false;
}

// Builds one entry of the song list. Fields read with at() are required and throw when missing;
// those read with value() fall back to a default.
Json SongRecord(const Json& s, bool inBuild) {
  std::string id = s.at("id");
  Json r;
  r["songName"] = s.at("title");
  r["singer"] = s.at("singer");
  r["id"] = id;
  r["fileId"] = s.value("fileId", "");
  // Three numbers in the order easy, normal, hard; a shorter array throws.
  const Json& sp = s.at("speed");
  r["speedMultipleEasy"] = sp.at(0);
  r["speedMultiple"] = sp.at(1);
  r["speedMultipleHard"] = sp.at(2);
  r["hasVocal"] = s.value("hasVocal", true);
  r["week"] = s.at("week");
  r["weekId"] = s.value("weekId", "");
  r["myCharacterIcon"] = CharIcon("default-pl");
  r["opCharacterIcon"] = CharIcon(SingerChar(id));
  r["isDataSwap"] = false;
  r["isSelectBackground"] = true;
  r["isIncludeInBuild"] = inBuild;
  // The contains() test must come first, because operator[] on a const Json requires the key to
  // exist.
  r["isMappingNote"] = s.contains("stage") && s["stage"].value("tags", false);
  r["unlock"] = s.value("unlock", false);
  r["IsOnline"] = false;
  r["hasSongData"] = true;
  r["costAds"] = 0;
  // Folded names are filled by the song list at start-up.
  r["songNameUnicode"] = "";
  r["singerUnicode"] = "";
  return r;
}

int CmdCatalogue(const std::string& cataloguePath, const fs::path& assets) {
  Json cat = ReadJsonFile(cataloguePath);
  // Both output files embed this same object. The weekIndex of the rewards refers to the index in
  // listWeekSetting, and the event songs below are given weeks 0 and 1 to match.
  Json event = {{"eventId", "lantern-festival"},
                {"eventName", "Lantern Festival"},
                {"listEventReward", Json::array({{{"weekIndex", 0},
                                                  {"rewardType", 0},
                                                  {"rewardId", "vela"},
                                                  {"rewardName", "Vela"},
                                                  {"rewardIcon", "icons/vela"},
                                                  {"number", 1}},
                                                 {{"weekIndex", 0},
                                                  {"rewardType", 2},
                                                  {"rewardId", "juno"},
                                                  {"rewardName", "Juno"},
                                                  {"rewardIcon", "icons/juno"},
                                                  {"number", 1}},
                                                 {{"weekIndex", 1},
                                                  {"rewardType", 1},
                                                  {"rewardId", "rexa"},
                                                  {"rewardName", "Rexa"},
                                                  {"rewardIcon", "icons/rexa"},
                                                  {"number", 1}},
                                                 {{"weekIndex", 1},
                                                  {"rewardType", 3},
                                                  {"rewardId", "neon"},
                                                  {"rewardName", "Neon Arrows"},
                                                  {"rewardIcon", "notes/neon-icon"},
                                                  {"number", 1}}})},
                {"listWeekSetting", Json::array({{{"index", 0}, {"weekName", "Paper Lanterns"}, {"hardMode", 1}},
                                                 {{"index", 1}, {"weekName", "Sky Lanterns"}, {"hardMode", 2}}})}};
  Json list = Json::array();
  // Songs from pack weeks are listed as well, only marked as not included in the build.
  for (const auto& s : cat.at("songs")) list.push_back(SongRecord(s, !InPackWeek(cat, s)));
  Json data = {{"listSong", list}, {"eventData", event}};
  WriteText(assets / "Data" / "SongData.json", data.dump(1) + "\n");

  // The event plays four of the built-in songs in two weeks of its own
  // (its weeks are not packs, so the songs must ship in the build).
  Json eventList = Json::array();
  // The order matters: each pair of songs fills one event week.
  const char* eventSongs[] = {"juno_sugar-rush", "juno_bubblegum-orbit", "linh_anh-trang-bac", "bao_bien-xanh-vo-tan"};
  int i = 0;
  for (const char* id : eventSongs) {
    for (const auto& s : cat.at("songs")) {
      if (s.at("id") != id) continue;
      // This check is what allows the next line to pass true for the build flag without asking
      // again.
      if (InPackWeek(cat, s)) throw std::runtime_error(std::string("event song ") + id + " is in a pack week");
      Json r = SongRecord(s, true);
      // Integer division puts positions 0 and 1 in week 0, and 2 and 3 in week 1. Only this copy
      // changes; the song's entry in the main list keeps its own week.
      r["week"] = i / 2;
      r["weekId"] = "";
      r["unlock"] = true;
      eventList.push_back(r);
    }
    // Counts ids rather than matches, so an id absent from the catalogue does not move the later
    // songs to another week.
    ++i;
  }
  Json eventData = {{"listSong", eventList}, {"eventData", event}};
  WriteText(assets / "Data" / "EventSongData.json", eventData.dump(1) + "\n");
  return 0;
}

}  // namespace

// Picks the command by name and exact argument count; anything else falls through to the usage
// text. The exit code is 0 on success, 1 when a command throws and 2 for wrong usage.
int main(int argc, char** argv) {
  try {
    std::string cmd = argc > 1 ? argv[1] : "";
    // Without a separate stages folder, the assets folder serves as both.
    if (cmd == "song" && argc == 4) return CmdSong(argv[2], argv[3], argv[3]);
    if (cmd == "song" && argc == 5) return CmdSong(argv[2], argv[3], argv[4]);
    if (cmd == "menu" && argc == 4) return CmdMenu(argv[2], argv[3]);
    if (cmd == "sfx" && argc == 3) return CmdSfx(argv[2]);
    if (cmd == "catalogue" && argc == 4) return CmdCatalogue(argv[2], argv[3]);
    std::cerr << "usage: songgen song <song.json> <assets> [<stages>] | menu <song.json> <assets> | sfx <assets> | "
                 "catalogue <catalogue.json> <assets>\n";
    return 2;
  } catch (const std::exception& e) {
    // JSON and file system errors derive from std::exception too, so they are reported here like
    // the tool's own.
    std::cerr << "songgen: " << e.what() << "\n";
    return 1;
  }
}
