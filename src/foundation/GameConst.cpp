/*
 * Ties each remote key to the static field it tunes, with the range accepted for it, and can put
 * those fields back to their start values. One table drives it all: the lookup by key, the copy of
 * the start values and the reset walk the same rows. The copy is taken during static
 * initialisation and matched to the table by position, so both must keep the same order and
 * length. Nothing here stores a remote value or checks it against its range; that is left to the
 * users of the table.
 */
#include "foundation/GameConst.h"

#include <climits>
#include <string>

namespace nf {

namespace {

// Both int limits fit a double exactly, so these bounds let every int through.
constexpr double kAnyInt[2] = {INT_MIN, INT_MAX};

using K = GameConst::ValueKind;
using G = GameConst;

// The field pointer loses its type when stored, so the kind set here is what tells later code
// which cast is right.
GameConst::RemoteKey Int(std::string_view key, int* f, double lo = kAnyInt[0], double hi = kAnyInt[1]) {
  return {key, K::Int, f, lo, hi};
}
GameConst::RemoteKey Real(std::string_view key, float* f, double lo, double hi) { return {key, K::Float, f, lo, hi}; }
// The 0, 0 range is only a filler and sets no limits for a colour.
GameConst::RemoteKey Colour(std::string_view key, Color* f) { return {key, K::Colour, f, 0, 0}; }

// Bounds keep the game working: no speed, size, maximum or beat count of 0
// (they divide or would stall), a difficulty index within the three charts.
const std::vector<GameConst::RemoteKey>& Table() {
  static const std::vector<GameConst::RemoteKey> table = {
      Int("NATUSONG", &G::AdsToUnlockSong, 0, 1000000),
      Int("NSTUSONG", &G::StarsToUnlockSong, 1, 3),
      Real("DBSPEED", &G::DefaultBoxSpeed, 0.001, 1000),
      Real("DBSIZE", &G::DefaultBoxSize, 0.001, 100),
      Int("MAXHLNC", &G::MaxHoldLengthSteps, 1, 1000),
      Real("OBOXT", &G::TouchTolerance, 0, 100),
      Real("MAXMTTAREA", &G::MaxTouchToleranceScale, 0.001, 100),
      Real("LINEPOSY", &G::TapLineY, -100, 100),
      Real("DTPMUSIC", &G::MusicDelay, -10, 10),
      Real("DTCDEF", &G::NoteTimeOffset, -10, 10),
      Int("NUMBCFCHAR", &G::FocusChangeBeats, 1, 100000),
      Real("MINTCF", &G::FocusChangeMinTime, 0, 100000),
      Real("MINDCF", &G::FocusChangeMinDistance, 0, 100000),
      Int("CTSBTCHPL", &G::SideSwitchBeats, 0, INT_MAX),
      Real("MINTSOAMN", &G::MinOpponentNoteGap, 0, 100000),
      Int("ISOPNINTU", &G::TutorialOpponentNotes),
      Int("NUMREVIVAL", &G::MaxRevivals, 0, 1000000),
      Int("REPLDLGTYPE", &G::ReplayDialogType),
      Int("ISSHOWCHAR", &G::ShowSingers),
      Int("MAXHEL", &G::DefaultMaxHealth, 1, 1000000),
      Int("HINSAM", &G::HealthIncreaseStep, 0, 1000000),
      Int("HDCSAM", &G::HealthDecreaseStep, 0, 1000000),
      Int("DGDMODE", &G::DefaultDifficulty, 0, 2),
      Int("MAXWSIGAME", &G::MaxWeek, 1, INT_MAX),
      Int("SDWEEKSRT", &G::WeekOrder, 1, 987654321),
      Int("NTPGCSADS", &G::MinSongPlaysForAds, 0, INT_MAX),
      Int("TPGSCSA", &G::MinGamePlaysForSceneAds, 0, INT_MAX),
      Int("NUMLVSBING", &G::BannerHideMaxSongPlays, 0, INT_MAX),
      Int("ISBINGAME", &G::KeepBannerInGame),
      Int("ISSHADSPU", &G::ServerBannersOn),
      Int("ISGBANNERFU", &G::ServerBannerConfigOn),
      Int("ISCLLAPI", &G::BackendCallsOn),
      Int("ISUSEBSER", &G::UseBackupServer),
      Int("ISSHCHSELEC", &G::ShowCharacterButton),
      Int("TBTAVIDEO", &G::TbtaVideo, 0, INT_MAX),
      Int("TBTAVIDEO2", &G::TbtaVideo2, 0, INT_MAX),
      Int("MNBGEN", &G::Mnbgen),
      Int("NTPGCSRATE", &G::NtpgcsRate),
      Colour("maColor", &G::MainColor),
      Colour("disColor", &G::DisabledColor),
      Colour("buColor", &G::BuColor),
      Colour("brColor", &G::BrightColor),
      Colour("daColor", &G::DarkColor),
  };
  return table;
}

// Start values of everything that changes at run time, taken before any code
// can write them (the inline fields above initialise first in this unit).
struct StartValue {
  // Only the member that matches the row's kind is filled; the others stay zero.
  int i = 0;
  float f = 0;
  Color c{};
};
std::vector<StartValue> CaptureStart() {
  std::vector<StartValue> out;
  for (const auto& k : Table()) {
    StartValue v;
    switch (k.kind) {
      case K::Int: v.i = *static_cast<int*>(k.field); break;
      case K::Float: v.f = *static_cast<float*>(k.field); break;
      case K::Colour: v.c = *static_cast<Color*>(k.field); break;
    }
    // Pushed once per row whatever its kind, so entry i belongs to row i of the table.
    out.push_back(v);
  }
  return out;
}
const std::vector<StartValue>& Start() {
  static const std::vector<StartValue> start = CaptureStart();
  return start;
}
// Force the capture during static initialisation, before game code runs.
[[maybe_unused]] const bool gCaptured = (Start(), true);

}  // namespace

const std::vector<GameConst::RemoteKey>& GameConst::RemoteKeys() { return Table(); }

// Linear search with an exact, case-sensitive match: "maColor" is found, "MACOLOR" gives null.
const GameConst::RemoteKey* GameConst::FindRemoteKey(std::string_view key) {
  for (const auto& k : Table())
    if (k.key == key) return &k;
  return nullptr;
}

bool GameConst::IsValidWeekOrder(long long value) {
  if (value <= 0) return false;
  // Marks the digits already used. 312 passes; 102 fails on the 0 and 121 on the second 1. At most
  // nine distinct digits exist, so a longer number always fails.
  bool seen[10] = {};
  for (std::string digits = std::to_string(value); char ch : digits) {
    int d = ch - '0';
    if (d < 1 || d > 9 || seen[d]) return false;
    seen[d] = true;
  }
  return true;
}

void GameConst::ResetToDefaults() {
  const auto& table = Table();
  const auto& start = Start();
  for (size_t i = 0; i < table.size(); ++i) {
    switch (table[i].kind) {
      case K::Int: *static_cast<int*>(table[i].field) = start[i].i; break;
      case K::Float: *static_cast<float*>(table[i].field) = start[i].f; break;
      case K::Colour: *static_cast<Color*>(table[i].field) = start[i].c; break;
    }
  }
  // DebugMode has no remote key, so it isn't in the table and needs its own reset.
  DebugMode = false;
}

}  // namespace nf
