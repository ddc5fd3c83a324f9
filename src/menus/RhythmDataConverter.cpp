/*
 * Carries one import from picked file to match through step_, with Update polling only the
 * analysis and the start delay; callbacks from the file load, the character choice, the adverts
 * and scene changes move the rest. Those callbacks can come after the component is gone, so they
 * hold a Handle and test it first. The clip and its analysis are handed to LevelController as a
 * pair, before the character choice. sceneOpened_ marks the point of no return: from then on the
 * import belongs to the match, and OnDestroy leaves the custom song in place.
 */
#include "menus/RhythmDataConverter.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioManager2.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/services/Analytics.h"
#include "engine/store/Prefs.h"
#include "foundation/Song.h"
#include "level/LevelController.h"
#include "menus/CharacterSelect.h"
#include "menus/CharacterSelectScene.h"
#include "menus/MenuToast.h"
#include "menus/SceneController.h"
#include "services/AdsManager.h"
#include "ui/SceneLoading.h"

namespace nf {
namespace {
constexpr const char* kTutorialSongId = "tutorial";

constexpr float kFade = 0.5f;
constexpr const char* kMapKey = "MAP-InUseCharacter";
constexpr const char* kDefaultMap = "default-map";

void ShowOverlay() {
  if (AlphaLoading* a = AlphaLoading::Instance()) a->StartLoading(kFade);
}

// The log line is written in either case; a set hook replaces the on-screen toast.
void Toast(const std::string& text) {
  Log::Info("Toast: " + text);
  if (RhythmDataConverter::hooks.showToast)
    RhythmDataConverter::hooks.showToast(text);
  else
    MenuToast::Show(text);
}

}  // namespace

std::string RhythmDataConverter::ProgressText(float progress) {
  // Cuts off instead of rounding, so 0.999 shows "99%" and 100% waits for the full value.
  double v = std::trunc(static_cast<double>(progress) * 100.0);
  // NaN would pass through the clamp, and converting it to int is undefined, so it becomes 0
  // first.
  if (!std::isfinite(v)) v = 0;
  return std::to_string(static_cast<int>(std::clamp(v, 0.0, 100.0))) + "%";
}

std::string RhythmDataConverter::ChooseMapSongId() {
  std::string id = Prefs::GetString(kMapKey, kDefaultMap);
  // An empty id and the default marker both count as no choice yet and lead to a random pick.
  if (!id.empty() && id != kDefaultMap) return id;
  LevelController* lc = LevelController::ins;
  if (!lc) return "";
  // Only songs shipped with the game have their stage at hand; the tutorial's
  // stage carries lessons that wait for presses a custom song never asks for.
  std::vector<SongPtr> shipped;
  for (const SongPtr& s : lc->listSong)
    if (s && s->isIncludeInBuild && s->id != kTutorialSongId) shipped.push_back(s);
  // With no shipped song to draw from, the level controller's own random pick is used, which does
  // not pass through the filter above.
  SongPtr pick = shipped.empty() ? lc->SetRandomSong()
                                 : shipped[static_cast<size_t>(Random::Range(0, static_cast<int>(shipped.size())))];
  if (!pick) return "";
  // Saving the pick keeps later custom matches on the same stage until the key changes.
  Prefs::SetString(kMapKey, pick->id);
  return pick->id;
}

void RhythmDataConverter::OnFileSelected(const std::string& path) {
  Log::Info("Onfile selected " + path);
  ShowOverlay();
  LoadAudioClip(path, [self = Handle<RhythmDataConverter>(this)](std::shared_ptr<AudioClip> clip) {
    if (self) self->OnAudioClipLoaded(std::move(clip));
  });
}

void RhythmDataConverter::LoadAudioClip(const std::string& url,
                                        std::function<void(std::shared_ptr<AudioClip>)> onComplete) {
  step_ = Step::Loading;
  // The player's file may be slow to read (or never end): the frames run on.
  request_ = AudioClip::LoadFileAsync(url, AudioClip::LoadWait::WallClock);
  // The callback is stored in the request's own event, so a strong pointer here would keep the
  // request alive through itself.
  request_->completed.Add([request = std::weak_ptr<ClipRequest>(request_), onComplete,
                           self = Handle<RhythmDataConverter>(this)](AsyncOperation&) {
    auto r = request.lock();
    if (!r) return;
    if (!r->clip) Log::Error("File load error.\n" + r->error);
    // Must be stored before onComplete runs, because OnAudioClipLoaded puts it into the failure
    // reason.
    if (self) self->loadError_ = r->error;
    if (onComplete) onComplete(r->clip);
  });
}

void RhythmDataConverter::OnAudioClipLoaded(std::shared_ptr<AudioClip> clip) {
  // Dropping the request inside its own completion is possible because the lambda in LoadAudioClip
  // still holds a locked pointer to it.
  request_.reset();
  // A failed load never reaches the analysis.
  if (!clip) {
    Fail(kLoadFailedToast, "the file could not be loaded" + (loadError_.empty() ? "" : ": " + loadError_));
    return;
  }
  loadedClip = std::move(clip);
  ShowOverlay();
  analyzer.Analyze(loadedClip, 5.0f);
  step_ = Step::Analysing;
}

void RhythmDataConverter::Update() {
  switch (step_) {
    case Step::Analysing:
      if (IsAnalysisDone()) AnalysisDone();
      break;
    case Step::StartWait:
      if (Time::time() >= waitUntil_) {
        // Leaving StartWait first makes this block run once, though an advert may stay up for many
        // frames.
        step_ = Step::SceneLoad;
        std::string map = ChooseMapSongId();
        // The match is set up before the advert question, so it is ready whichever path opens the
        // game scene.
        if (LevelController* lc = LevelController::ins) lc->StartGame(startMode_, map, startTryWeek_);
        // BreakAdvertDue is true only when AdsManager::ins is set, which is why the other branch
        // uses it untested.
        if (!SceneController::BreakAdvertDue()) {
          OpenGameScene();
        } else {
          Handle<RhythmDataConverter> self(this);
          AdsManager::ins->ShowAdsAndLoading(
              false,
              [self](bool shown) {
                if (self) self->OnAdsShown(shown);
              },
              [self] {
                if (self) self->OnAdsClosed();
              });
        }
      }
      break;
    default: break;
  }
}

void RhythmDataConverter::AnalysisDone() {
  analysisData_ = analyzer.result();
  if (!analysisData_) {
    Fail(kNoBeatToast, analyzer.error());
    return;
  }
  const auto* onsets = analysisData_->GetTrack<BeatSift::Onset>();
  Log::Info("Onset count " + std::to_string(onsets ? onsets->features.size() : 0));
  if (LevelController* lc = LevelController::ins) {
    // Clip and analysis are set together, since the notes come from this very audio; OnDestroy
    // later recognises the import by customSongData.
    lc->customAudioClip = loadedClip;
    lc->customSongData = analysisData_;
  }
  if (AudioManager2* am = AudioManager2::Instance()) am->PlaySFX("confirmMenu", "", -1);
  // Set before the selection opens, because that call can run straight through to StartCustomGame
  // (a hook that continues at once, no advert manager). Setting it afterwards would overwrite
  // StartWait and the match would never start.
  step_ = Step::Choosing;
  OpenCharacterSelect();
  EndOverlay();
  Analytics::DesignEvent("DataConvert:end-load-data");
}

// Tries the hook, then the panel set on the importer, then the selection screen; if that scene is
// not registered, the import goes on without a choice.
void RhythmDataConverter::OpenCharacterSelect() {
  Handle<RhythmDataConverter> self(this);
  std::function<void()> next = [self] {
    if (self) self->EnterGame();
  };
  if (hooks.openCharacterSelect) {
    hooks.openCharacterSelect(next);
    return;
  }
  if (characterSelect) {
    characterSelect->Open(next);
    return;
  }
  const std::string& screen = CharacterSelectScene::kSceneName;
  if (!SceneManager::Exists(screen)) {
    next();
    return;
  }
  // No panel here: the import goes along to the selection screen and ends
  // with the first scene after it (the match, or the player leaving).
  Object::DontDestroyOnLoad(&gameObject());
  travelling_ = true;
  sceneListener_ = SceneManager::sceneLoaded().Add([self, next](const std::string&) {
    if (self) self->OnSceneArrived(next);
  });
  SceneManager::LoadScene(screen);
}

// Runs for each scene loaded after the listener is added. The first is the selection screen, where
// travelling_ is cleared and the panel opened; a later one means the player left or the match came
// in, and sceneOpened_ tells the two apart.
void RhythmDataConverter::OnSceneArrived(const std::function<void()>& next) {
  if (!travelling_) {
    // The game scene's load ends the importer itself, once it has lifted its overlay.
    if (!sceneOpened_) Object::Destroy(&gameObject());
    return;
  }
  travelling_ = false;
  for (CharacterSelect* s : FindObjectsOfType<CharacterSelect>(true))
    if (s->selectId.empty()) characterSelect = s;
  if (characterSelect)
    characterSelect->Open(next);
  else
    next();
}

// Without an advert manager the player goes on as if the advert had been watched. When no advert
// is available, step_ stays at Choosing, so the panel's control can ask again.
void RhythmDataConverter::EnterGame() {
  if (!AdsManager::ins) {
    OnRewardedAdDone();
    return;
  }
  Handle<RhythmDataConverter> self(this);
  AdsManager::ins->ShowRewardedAd(
      [self] {
        if (self) self->OnRewardedAdDone();
      },
      [] {
        Log::Info("No ads avaiable now");
        Toast(kNoAdsToast);
      },
      nullptr, true);
}

void RhythmDataConverter::OnRewardedAdDone() {
  StartCustomGame(LevelController::GameMode::FreePlay, false);
  Analytics::DesignEvent("DataConvert:start-game");
}

void RhythmDataConverter::StartCustomGame(LevelController::GameMode mode, bool isTryWeek) {
  // A repeated press during the delay must not restart it: a press at 12.0 sets waitUntil_ to
  // 13.0, and another at 12.4 is dropped instead of moving it to 13.4.
  if (step_ == Step::StartWait || step_ == Step::SceneLoad) return;
  startMode_ = mode;
  startTryWeek_ = isTryWeek;
  if (AudioManager2* am = AudioManager2::Instance()) am->PlaySFX("confirmMenu", "", -1);
  ShowOverlay();
  waitUntil_ = Time::time() + 1.0;
  step_ = Step::StartWait;
}

void RhythmDataConverter::OnAdsShown(bool shown) {
  // A shown advert holds the scene back until OnAdsClosed.
  if (!shown) OpenGameScene();
}

void RhythmDataConverter::OnAdsClosed() { OpenGameScene(); }

void RhythmDataConverter::OpenGameScene() {
  if (sceneOpened_) return;  // the advert's two callbacks may both come
  sceneOpened_ = true;
  step_ = Step::Idle;
  if (hooks.beforeGameScene) hooks.beforeGameScene();
  // Kept through the scene change: the overlay it raised comes down once the
  // match's scene is in, or it would lie over the field and take every tap.
  Object::DontDestroyOnLoad(&gameObject());
  sceneLoad_ = StartCoroutine(LoadSceneWithProgress(SceneController::SCENE_GAME));
}

// The name is taken by value because the coroutine goes on after the caller's argument may have
// gone.
Task RhythmDataConverter::LoadSceneWithProgress(std::string scene) {
  std::shared_ptr<AsyncOperation> op = SceneManager::LoadSceneAsync(scene);
  if (!op) {
    Log::Error("No scene named " + scene);
    co_return;
  }
  while (!op->isDone()) {
    if (AlphaLoading* overlay = AlphaLoading::Instance()) overlay->ShowCustomLoadingText(ProgressText(op->progress()));
    co_await NextFrame();
  }
  if (AlphaLoading* a = AlphaLoading::Current()) a->EndLoading(kFade);
  // Ends in OnDestroy with sceneOpened_ true, so the custom song stays set for the match just
  // loaded.
  Object::Destroy(&gameObject());
}

void RhythmDataConverter::Fail(const std::string& toast, const std::string& why) {
  Log::Warning("Custom song refused: " + why);
  // Idle comes before onFailed, so a handler that asks busy() gets false and can begin another
  // import.
  step_ = Step::Idle;
  EndOverlay();
  Toast(toast);
  if (onFailed) onFailed(why);
}

void RhythmDataConverter::EndOverlay() {
  if (AlphaLoading* a = AlphaLoading::Current()) a->EndLoading(kFade);
  if (SceneLoading* s = SceneLoading::Instance()) s->EndLoading();
}

// Stops the analysis and removes the scene listener. The custom song is reset only if the level
// controller still holds this import's data; the extra null test matters because two null pointers
// would also compare equal.
void RhythmDataConverter::OnDestroy() {
  analyzer.Cancel();
  if (sceneListener_) SceneManager::sceneLoaded().Remove(sceneListener_);
  // Left without a match: the next ordinary match must not play this song.
  if (!sceneOpened_)
    if (LevelController* lc = LevelController::ins; lc && lc->customSongData == analysisData_ && analysisData_)
      lc->ResetCustomSong();
}

}  // namespace nf
