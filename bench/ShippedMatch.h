// A shipped song's match as the command line starts it: the real catalogue,
// stage, singers, HUD and MP3s, with autoplay; headless on the fixed clock, or
// in a real window on the wall clock, paced as the game paces its frames. A
// dense chart can stand in for the stage's own (to fill the screen with
// notes); everything else stays the song's.
#pragma once
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "MatchAdsBridge.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/store/Prefs.h"
#include "foundation/GameConst.h"
#include "foundation/SongData.h"
#include "gameplay/GameController.h"
#include "gameplay/GameUI.h"
#include "gameplay/MapData.h"
#include "gameplay/harness/MatchJob.h"
#include "gameplay/templates/StageTemplates.h"
#include "services/AdsManager.h"
#include "services/FrcUpdt.h"
#include "services/RemoteConfig.h"

namespace nf::bench {

/// Wall-clock seconds since `t0`.
inline double SecondsSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

/// Prints one line the bench script reads: name, figure, goal, and whether
/// lower figures are better.
inline void PrintGoal(const char* name, double figure, double goal, const char* unit, bool lowerIsBetter) {
  double ratio = lowerIsBetter ? (figure > 0 ? goal / figure : 0) : (goal > 0 ? figure / goal : 0);
  std::printf("GOAL %s %.3f %s goal %s%.3f ratio %.2f %s\n", name, figure, unit, lowerIsBetter ? "<" : ">=", goal,
              ratio, ratio >= 1 ? "met" : "MISSED");
  std::fflush(stdout);
}

/// A chart of `rows` rows of `perRow` notes (lanes 0..perRow-1 round the
/// four), one row every `gap` seconds from `firstAt`; rows alternate between
/// the player and the opponent in blocks of eight, as charts do.
inline std::string Chart(int rows, int perRow, float gap, float firstAt = 1.0f) {
  std::string groups;
  for (int i = 0; i < rows; ++i) {
    bool player = (i / 8) % 2 == 0;
    std::string t = std::to_string(firstAt + gap * static_cast<float>(i));
    std::string row;
    for (int k = 0; k < perRow; ++k) {
      std::string lane = std::to_string(k % 4);
      if (!row.empty()) row += ",";
      row += R"({"num":1,"note_id":)" + lane + R"(,"mustHitSection":)" + (player ? "true" : "false") +
             R"(,"length":0,"size_y":1.6,"start_time":)" + t + R"(,"notes":[{"note_id":)" + lane + R"(,"start_time":)" +
             t + R"(,"vol":1,"length":0}]})";
    }
    if (!groups.empty()) groups += ",";
    groups += "[" + row + "]";
  }
  return R"({"songName":"Bench","singer":"B","bpm":120,"speed_offset":0,"num_note":)" + std::to_string(rows * perRow) +
         R"(,"min_length":0,"track_1":[{"start_time":0,"end_time":999000,"speed":1,"notes":[)" + groups + "]}]}";
}

/// Ids of every shipped song in catalogue order; empty without a catalogue.
inline std::vector<std::string> ShippedSongIds() {
  std::vector<std::string> ids;
  if (SongDataPtr data = SongData::LoadResource())
    for (const auto& entry : data->listSong) ids.push_back(entry->id);
  return ids;
}

/// The middle value (the upper one of an even count); 0 for none.
inline double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

/// Note boxes of the running match in use (on screen or about to be).
inline int NotesInUse() {
  GameController* g = GameController::THIS;
  if (!g) return 0;
  size_t n = g->boxSquarePool().usedObjects.size() + g->boxSquareLongPool().usedObjects.size();
  for (auto& [tag, pool] : g->specialBoxPoolHash()) n += pool.usedObjects.size();
  return static_cast<int>(n);
}

/// An engine with its own data folder and preferences in memory (headless on
/// the fixed clock, or a window); torn down with everything it made.
class BenchEngine {
 public:
  explicit BenchEngine(const std::string& name, bool headless = true) {
    Log::SetConsoleLevel(LogLevel::Error);
    dataDir_ = (std::filesystem::temp_directory_path() / ("notefall-bench-" + name)).string();
    EngineConfig config;
    config.headless = headless;
    config.dataDir = dataDir_;
    engine_ = std::make_unique<Engine>(config);
    if (!engine_->Init()) {
      engine_.reset();
      return;
    }
    Prefs::UseMemoryOnly();
    GameConst::ResetToDefaults();
  }
  ~BenchEngine() {
    GameController::notDie = false;
    engine_.reset();
    SceneManager::ClearRegistry();
    Templates::ClearRegistry();
    Prefs::Close();
    Log::SetFile("");
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }
  BenchEngine(const BenchEngine&) = delete;
  BenchEngine& operator=(const BenchEngine&) = delete;
  Engine& engine() { return *engine_; }
  /// One frame as the game's loop runs it: in a window, then the wait for the
  /// next frame's turn. Returns the frame's wall-clock milliseconds, the wait
  /// excluded (work, drawing and the present).
  double Frame() {
    auto t0 = std::chrono::steady_clock::now();
    engine_->Step();
    double ms = SecondsSince(t0) * 1e3;
    if (!engine_->headless()) engine_->platform().WaitForNextFrame();
    return ms;
  }

 protected:
  std::string dataDir_;
  std::unique_ptr<Engine> engine_;
};

class ShippedMatch : public BenchEngine {
 public:
  explicit ShippedMatch(const std::string& song, const std::string& difficulty = "normal",
                        const std::string& chart = "", bool headless = true)
      : BenchEngine(song, headless) {
    if (!engine_) return;
    StageTemplates::RegisterAll();  // a match before this one cleared them
    if (!chart.empty()) {
      GameController::notDie = true;  // a dense chart must not end in a loss
      // A song of a downloaded week builds its stage from the pack's path.
      std::string week;
      if (SongDataPtr data = SongData::LoadResource())
        for (const auto& entry : data->listSong)
          if (entry->id == song && !entry->isIncludeInBuild) week = entry->weekId;
      for (const char* suffix : {"", "-easy", "-hard"}) {
        std::string path = week.empty() ? "maps/" + song + suffix : StageTemplates::PackStagePath(week, song + suffix);
        TemplateBuilder real = Templates::Builder(path);
        if (!real) continue;
        Templates::Register(path, [real, chart](SceneObject& root) {
          real(root);
          if (MapData* md = root.GetComponent<MapData>()) md->noteDatas = {chart, chart, chart};
        });
      }
    }
    if (!RemoteConfig::ins) SceneObject::Create("RemoteConfig")->AddComponent<RemoteConfig>();
    AdsManager::Create();
    FrcUpdt::RegisterTemplate();
    ConnectMatchAds();
    MatchOptions options;
    options.song = song;
    options.difficulty = difficulty;
    options.autoplay = true;
    options.quitWhenDone = false;
    std::string error;
    started_ = std::chrono::steady_clock::now();
    job_ = MatchJob::Begin(options, error);
    if (!job_) std::fprintf(stderr, "bench: %s\n", error.c_str());
  }
  bool ok() const { return engine_ && job_; }
  GameController* gc() const { return GameController::THIS; }
  bool finished() const { return job_ && job_->exitCode >= 0; }
  bool won() const {
    return finished() && job_->exitCode == 0 && GameController::THIS && GameController::THIS->isWon();
  }
  const std::string& resultLine() const { return job_->resultLine; }

  /// Steps until the count-down has begun; wall seconds from the request,
  /// or a negative figure when it never began within `maxFrames`. The
  /// slowest frame on the way goes to `worstFrameMs` (see Frame).
  /// With `orOpening`, a stage's opening sequence (a dialogue the player
  /// reads before the count-down) ends the load too.
  double StepToCountDown(int maxFrames = 60 * 60, double* worstFrameMs = nullptr, bool orOpening = false) {
    for (int i = 0; i < maxFrames && !finished(); ++i) {
      GameController* g = gc();
      if (g && g->gameUI && g->gameUI->countDowns > 0) return SecondsSince(started_);
      if (g && orOpening && !g->isAnimationDone()) return SecondsSince(started_);
      double ms = Frame();
      if (worstFrameMs) *worstFrameMs = std::max(*worstFrameMs, ms);
    }
    return -1;
  }
  int NotesInUse() const { return bench::NotesInUse(); }

 private:
  MatchJob* job_ = nullptr;
  std::chrono::steady_clock::time_point started_;
};

/// Every shipped song's match load, from the request to the count-down (in a
/// window, or to the opening dialogue a story song shows first), one line a
/// song. `error` names a song that never got there.
struct EverySongLoad {
  double slowestMs = 0, worstFrameMs = 0;
  std::string slowestSong, worstFrameSong, renderer, error;
};
inline EverySongLoad LoadEverySong(bool headless) {
  EverySongLoad out;
  std::vector<std::string> songs = ShippedSongIds();
  if (songs.empty()) out.error = "no catalogue";
  for (const std::string& id : songs) {
    ShippedMatch match(id, "normal", "", headless);
    double frameMs = 0;
    double s = match.ok() ? match.StepToCountDown(60 * 60, &frameMs, !headless) : -1;
    if (s < 0) {
      out.error = "no count-down for " + id;
      break;
    }
    out.renderer = match.engine().platform().rendererName();
    if (headless)
      std::printf("load %-28s %7.1f ms\n", id.c_str(), s * 1e3);
    else
      std::printf("window load %-28s %7.1f ms, slowest frame %5.1f ms\n", id.c_str(), s * 1e3, frameMs);
    if (s * 1e3 > out.slowestMs) out.slowestMs = s * 1e3, out.slowestSong = id;
    if (frameMs > out.worstFrameMs) out.worstFrameMs = frameMs, out.worstFrameSong = id;
  }
  return out;
}

}  // namespace nf::bench
