#include "gameplay/harness/MatchJob.h"

#include <algorithm>
#include <iostream>

#include "audio/MusicPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/io/Files.h"
#include "engine/io/Resources.h"
#include "foundation/Song.h"
#include "gameplay/Dialog.h"
#include "gameplay/GameController.h"
#include "gameplay/GameScene.h"
#include "gameplay/GameUI.h"
#include "gameplay/MapData.h"
#include "gameplay/MusicController.h"
#include "gameplay/harness/Autoplay.h"
#include "gameplay/harness/MapDataUnitTest.h"
#include "gameplay/harness/SongDataUnitTest.h"
#include "gameplay/harness/TestMap.h"
#include "gameplay/templates/StageTemplates.h"
#include "level/LevelController.h"
#include "services/PackArchive.h"

namespace nf {

namespace {
// An unattended match gets the song's length (once more for each revival)
// and this much game time besides for openings, dialogue and the end screen;
// past that it cannot progress by itself.
constexpr double kWatchdogMargin = 120;

// The latest time the chart asks for, for a song whose music is not loaded yet.
double ChartLength(const LevelData& chart) {
  double end = 0;
  for (const auto& seg : chart.segments)
    for (const auto& group : seg.notes)
      for (const auto& s : group) end = std::max(end, static_cast<double>(s.start_time) + s.length);
  return end;
}

// What a stuck match is waiting for, in the words of the run's message.
std::string WaitingFor(const GameController& gc, const MatchOptions& options) {
  const std::string& song = options.song;
  switch (gc.gameState) {
    case GameState::PAUSE_TUTORIAL:
      return options.autoplay ? "a press in the tutorial's lesson (autoplay's presses missed its note)"
                              : "a press in the tutorial's lesson (an unattended run needs --autoplay)";
    case GameState::PAUSE: return "the pause to end";
    case GameState::GAME_OVER:
    case GameState::PRE_GAME_OVER: return "an answer on the game-over screen";
    case GameState::PLAYING: {
      const MusicController* m = gc.musicController.get();
      std::string at =
          m ? " (music at " + std::to_string(m->GetCurrentTimePlay()) + " s of " + std::to_string(m->totalTime) + " s)"
            : "";
      return "the song '" + song + "' to end" + at;
    }
    case GameState::PREPARING: break;
  }
  return gc.isGameStarted ? "the match to begin" : "the music of '" + song + "' to load and the match to start";
}

// Nobody taps the dialogue boxes of a match that plays itself, also when a
// script makes the menu choices.
bool DialogueRunsOn(const MatchOptions& options) { return options.unattended || options.autoplay; }

}  // namespace

LevelController* MatchJob::EnsureLevelController(std::string& error) {
  if (LevelController::ins) return LevelController::ins;
  SongDataPtr data = SongData::LoadResource();
  if (!data) {
    error = "the song catalogue (Data/SongData) could not be loaded";
    return nullptr;
  }
  // Woken only once the catalogue is in place: its wake-up builds the song list.
  SceneObject* o = SceneObject::Create("LevelController");
  o->SetActive(false);
  LevelController* lc = o->AddComponent<LevelController>();
  lc->songData = data;
  // The event's own songs and rewards; a build without an event has none.
  if (!Resources::Resolve("Data/EventSongData").empty())
    lc->eventSongData = SongData::LoadResource("Data/EventSongData");
  o->SetActive(true);
  return lc;
}

MatchJob* MatchJob::Begin(const MatchOptions& options, std::string& error) {
  LevelController* lc = EnsureLevelController(error);
  if (!lc) return nullptr;
  if (!lc->GetSong(options.song)) {
    error = "unknown song '" + options.song + "'";
    return nullptr;
  }
  if (options.difficulty == "easy")
    lc->gameDifficultMode = LevelController::DifficultMode::easy;
  else if (options.difficulty == "hard")
    lc->gameDifficultMode = LevelController::DifficultMode::hard;
  else if (options.difficulty == "normal")
    lc->gameDifficultMode = LevelController::DifficultMode::normal;
  else {
    error = "difficulty must be easy, normal or hard, not '" + options.difficulty + "'";
    return nullptr;
  }
  lc->isSwapCharacter = options.swap;
  GameScene::Register();

  // Created before the scene so they update before the match controller.
  SceneObject* holder = SceneObject::Create("MatchJob");
  Object::DontDestroyOnLoad(holder);
  MatchJob* job = holder->AddComponent<MatchJob>();
  job->options = options;
  Dialog::autoAdvanceAll = DialogueRunsOn(options);
  if (options.autoplay) holder->AddComponent<Autoplay>()->offsetMs = options.autoplayOffsetMs;
  holder->AddComponent<LaneKeys>();
  TestMap* test = holder->AddComponent<TestMap>();
  test->mapData = options.song;
  return job;
}

MatchJob* MatchJob::Watch(const MatchOptions& options, std::string& error) {
  if (!EnsureLevelController(error)) return nullptr;
  GameScene::Register();
  SceneObject* holder = SceneObject::Create("MatchJob");
  Object::DontDestroyOnLoad(holder);
  MatchJob* job = holder->AddComponent<MatchJob>();
  job->options = options;
  job->options.quitWhenDone = false;
  job->menus_ = true;
  Dialog::autoAdvanceAll = DialogueRunsOn(options);
  if (options.autoplay) holder->AddComponent<Autoplay>()->offsetMs = options.autoplayOffsetMs;
  holder->AddComponent<LaneKeys>();
  return job;
}

Json MatchJob::Result(const GameController& gc, const std::string& song, const std::string& difficulty) {
  Json j;
  j["song"] = song;
  j["difficulty"] = difficulty;
  j["result"] = gc.isWon() ? "win" : "lose";
  j["score"] = gc.score();
  j["accuracy"] = gc.GetAccuracy();
  j["perfect"] = gc.perfectCount();
  j["good"] = gc.goodCount();
  j["cool"] = gc.coolCount();
  j["bad"] = gc.badCount();
  j["miss"] = gc.missCount();
  j["notes"] = gc.judgedPlayerNotes();
  j["revivals"] = gc.revivalsUsed();
  return j;
}

bool MatchJob::AnotherJobNames() const {
  for (MatchJob* job : FindObjectsOfType<MatchJob>())
    if (job != this && !job->options.reportSong.empty()) return true;
  return false;
}

void MatchJob::Done(int code, const std::string& line, bool toError) {
  if (exitCode >= 0) return;
  exitCode = code;
  resultLine = line;
  (toError ? std::cerr : std::cout) << line << std::endl;
  // A failed load always ends the run: nothing else would ever come.
  if (options.quitWhenDone || code != 0) Engine::Quit();
}

void MatchJob::Update() {
  GameController* gc = GameController::THIS;
  // A run that goes on after a match (the menus, a script) gives every match
  // its line: a replay or the next song opens the count again.
  if (!options.quitWhenDone && exitCode == 0 && gc && gc != watched_) exitCode = -1;
  if (!gc || exitCode >= 0) return;
  if (!gc->loadError.empty()) {
    Done(1, "notefall: " + gc->loadError, true);
    return;
  }
  if (gc != watched_) {
    watched_ = gc;
    waitingSince_ = Time::unscaledTime();
    chartLength_ = 0;
    // Nobody is there to press the revive button: take every offer, and let
    // the advert's outcome decide.
    if (gc->gameUI && options.unattended)
      gc->gameUI->onReplayOffer.Add(
          [gc = Handle<GameController>(gc)] {
            if (gc && gc->gameUI) gc->gameUI->ShowAdsRewardToRevival();
          },
          this);
  }
  if (gc->isFinished()) {
    // The match's own choice tells a generated song: a loss has cleared the
    // level control's by now.
    bool custom = gc->choice.IsGenerated();
    // A file dropped on the menus' window has its import's job to name it.
    if (custom && menus_ && AnotherJobNames()) return;
    std::string song = options.reportSong.empty() ? options.song : options.reportSong;
    std::string difficulty = options.difficulty;
    // Later matches of the run name what the level control played (a replay,
    // the next song); a custom song keeps its own name.
    if ((menus_ || matches_ > 0) && !custom) {
      SongPtr played = LevelController::ins ? LevelController::ins->GetCurrentSong() : nullptr;
      song = played ? played->id : "";
      static const char* kNames[] = {"easy", "normal", "hard"};
      difficulty = LevelController::ins ? kNames[static_cast<int>(LevelController::ins->gameDifficultMode)] : "normal";
    }
    ++matches_;
    Done(0, Result(*gc, song, difficulty).dump(), false);
    return;
  }
  // A player in a window may take as long as they like; nobody answers an unattended run.
  if (!options.unattended) return;
  const MusicController* m = gc->musicController.get();
  // The chart is walked once it has arrived, not every frame.
  if (m && chartLength_ <= 0) chartLength_ = ChartLength(m->levelData);
  double length = m ? std::max(static_cast<double>(m->totalTime), chartLength_) : 0;
  double allowed = length * (1 + std::max(0, gc->revivalsUsed())) + kWatchdogMargin;
  if (Time::unscaledTime() - waitingSince_ > allowed)
    Done(1,
         "notefall: the match of '" + options.song + "' stopped progressing after " +
             std::to_string(static_cast<int>(allowed)) + " s of game time, waiting for " + WaitingFor(*gc, options),
         true);
}

namespace {

bool SongMusicFilesExist(const Song& song) {
  auto exists = [](const std::string& fileId) {
    std::string path = MusicPlayer::AudioFilePath(fileId);
    return !path.empty() && Files::Exists(path);
  };
  return exists(song.GetInstAudioName()) && (!song.hasVocal || exists(song.GetVoicesAudioName()));
}

}  // namespace

int CheckSongs() {
  // The checks look the stages up as templates, which a match registers on its
  // first load; a check run has no match before it.
  StageTemplates::EnsureRegistered();
  SongDataPtr data = SongData::LoadResource();
  if (!data) {
    Log::Error("the song catalogue (Data/SongData) could not be loaded");
    return 1;
  }
  SceneObject* o = SceneObject::Create("SongDataUnitTest");
  SongDataUnitTest* t = o->AddComponent<SongDataUnitTest>();
  t->songData = data;
  t->Run();
  int failures = t->failures;
  Object::DestroyImmediate(o);
  return failures;
}

int CheckMaps() {
  StageTemplates::EnsureRegistered();
  SongDataPtr data = SongData::LoadResource();
  if (!data) {
    Log::Error("the song catalogue (Data/SongData) could not be loaded");
    return 1;
  }
  SceneObject* root = SceneObject::Create("MapDataUnitTest");
  MapDataUnitTest* t = root->AddComponent<MapDataUnitTest>();
  int missing = 0;
  std::optional<std::string> manifest;
  for (const SongPtr& song : data->listSong) {
    if (!song) continue;
    if (!song->isIncludeInBuild) {
      // A packed song's stage comes with its week's pack, which the build's
      // own packs folder must list.
      if (!manifest) manifest = Files::ReadText(Paths::assetsDir() + "/../packs/manifest.json").value_or("");
      AssetPackError error = AssetPackError::NoError;
      if (!PackArchive::FindInManifest(*manifest, song->weekId, error)) {
        Log::Error("No pack of week " + song->weekId + " for the packed song " + song->id + ": " +
                   AssetPackErrorName(error));
        ++missing;
      }
      continue;
    }
    std::string path = "maps/" + song->id;
    SceneObject* stage = Templates::Exists(path) ? Templates::Instantiate(path, root, false) : nullptr;
    MapData* md = stage ? stage->GetComponent<MapData>() : nullptr;
    if (!md) {
      // A stage file that is there but unreadable is mended differently from a missing one.
      std::string problem = StageTemplates::StageProblem(song->id);
      Log::Error(problem.empty() ? "Map is not found " + path : "Map " + path + " cannot be read: " + problem);
      ++missing;
      continue;
    }
    stage->name = song->id;
    // A stage without clips plays the song's music files; those must be packaged.
    if (!md->musicInst && SongMusicFilesExist(*song)) continue;
    t->listMap.push_back(md);
  }
  t->TestAllMusicFileInMapData();
  int failures = t->failures + missing;
  Object::DestroyImmediate(root);
  return failures;
}

}  // namespace nf
