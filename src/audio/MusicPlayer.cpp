/*
 * Brings a song's one or two tracks onto two audio sources and moves them together. Loads from
 * stage clips and from files report through CheckLoadCompleted or RaiseError, while a handed-in
 * clip completes inside the call. Work left from an older load is cut off in two ways: its
 * coroutines are stopped, and its file requests find that generation_ has moved on. Play, Pause
 * and seeks touch the vocal source only when vocal_ is set for the current load. PrefetchSongAudio
 * has to come before the load that is to use it.
 */
#include "audio/MusicPlayer.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "audio/StageClips.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/io/Files.h"
#include "foundation/Song.h"

namespace nf {
namespace {

// The stage's clips may still be decoding: checked after a fixed step, and
// after every one that follows until their samples are in.
Task CheckAfterFixedStep(std::vector<std::shared_ptr<AudioClip>> clips, std::function<void(const std::string&)> check) {
  // This first wait is unconditional, so the check never runs inside LoadSongAudio, even with
  // clips that are ready.
  co_await WaitForFixedUpdate();
  auto loading = [&] {
    return std::any_of(clips.begin(), clips.end(), [](const auto& c) { return c && c->loading(); });
  };
  while (loading()) co_await WaitForFixedUpdate();
  // Stays empty on success; if both clips failed, the later one's message is kept.
  std::string error;
  for (const auto& c : clips)
    if (c && !c->loadError().empty()) error = "cannot decode " + c->name + ": " + c->loadError();
  check(error);
}

}  // namespace

void MusicPlayer::Awake() {
  SceneObject* inst = SceneObject::Create("Inst", &gameObject());
  SceneObject* voice = SceneObject::Create("Voice", &gameObject());
  audioSourceInst = inst->AddComponent<AudioSource>();
  audioSourceVoice = voice->AddComponent<AudioSource>();
  Log::Info("Init audio source");
}

std::string MusicPlayer::AudioFilePath(const std::string& fileId) {
  std::string rel = "MusicData/" + fileId + ".mp3";
  if (!Paths::IsSafeRelative(rel)) return "";
  if (auto data = Paths::SafeJoin(Paths::dataDir(), rel); data && Files::Exists(*data)) return *data;
  // Returned without looking for the file, so a non-empty path may name nothing.
  return Paths::SafeJoin(Paths::assetsDir(), rel).value_or("");
}

void MusicPlayer::LoadSongAudio(Song* song, const StageClips* mapData) {
  currentSong = song;
  // These flags are cleared before anything can fail, as RaiseError raises no event while
  // errorRaised_ or isLoadCompleted is set.
  isLoadCompleted = false;
  isLoadedFromFile = false;
  errorRaised_ = false;
  ++generation_;
  loadError.clear();
  StopAllCoroutines();
  if (!song || !audioSourceInst) {
    RaiseError("no song to load");
    return;
  }
  // A copy for this load, so it can be lowered below without changing the song.
  vocal_ = song->hasVocal;
  if (mapData && mapData->musicInst) {
    audioSourceInst->clip = mapData->musicInst;
    if (vocal_ && !mapData->musicVoice) {
      // Waiting for a vocal clip the stage does not carry would never finish.
      Log::Warning("Stage of " + song->id + " has no vocal track; playing the instrumental alone");
      vocal_ = false;
    }
    if (vocal_) audioSourceVoice->clip = mapData->musicVoice;
    StartCoroutine(
        CheckAfterFixedStep({audioSourceInst->clip, audioSourceVoice->clip}, [this](const std::string& error) {
          if (error.empty())
            CheckLoadCompleted();
          else
            RaiseError(error);
        }));
    prefetched_.clear();
    return;
  }
  // CheckLoadCompleted judges by the clips present: one left from the last song would count as
  // loaded.
  audioSourceInst->clip = nullptr;
  audioSourceVoice->clip = nullptr;
  LoadAudioFromFile(audioSourceInst, song->GetInstAudioName());
  if (vocal_ && !errorRaised_) LoadAudioFromFile(audioSourceVoice, song->GetVoicesAudioName());
  prefetched_.clear();
}

void MusicPlayer::PrefetchSongAudio(const Song* song) {
  prefetched_.clear();
  if (!song) return;
  std::vector<std::string> ids{song->GetInstAudioName()};
  if (song->hasVocal) ids.push_back(song->GetVoicesAudioName());
  for (const auto& id : ids) {
    std::string path = AudioFilePath(id);
    if (path.empty() || !Files::Exists(path)) continue;  // the load itself reports it
    if (auto request = AudioClip::LoadFileAsync(path)) prefetched_.emplace_back(path, std::move(request));
  }
}

std::shared_ptr<ClipRequest> MusicPlayer::TakePrefetched(const std::string& path) {
  auto it = std::find_if(prefetched_.begin(), prefetched_.end(), [&](const auto& p) { return p.first == path; });
  if (it == prefetched_.end()) return nullptr;
  auto request = std::move(it->second);
  prefetched_.erase(it);
  return request;
}

// Listeners have to be attached before this call, since the outcome is reported inside it.
void MusicPlayer::LoadSongAudio(Song* song, std::shared_ptr<AudioClip> clip) {
  currentSong = song;
  ++generation_;
  StopAllCoroutines();
  prefetched_.clear();
  // The song keeps its own vocal flag: only this load plays a single track.
  vocal_ = false;
  errorRaised_ = false;
  loadError.clear();
  if (audioSourceInst) audioSourceInst->clip = std::move(clip);
  if (audioSourceVoice) audioSourceVoice->clip = nullptr;
  isLoadCompleted = false;
  if (!audioSourceInst || !audioSourceInst->clip) {
    RaiseError("no clip handed in");
    return;
  }
  isLoadCompleted = true;
  isLoadedFromFile = false;
  onLoadMusicCompleted.Invoke();
}

void MusicPlayer::LoadAudioFromFile(AudioSource* source, const std::string& fileId) {
  std::string path = AudioFilePath(fileId);
  if (path.empty()) {
    RaiseError("unsafe audio name " + fileId);
    return;
  }
  Log::Info("load from directory :: path :: file://" + path);
  auto request = TakePrefetched(path);
  if (!request) request = AudioClip::LoadFileAsync(path);
  if (!request) {
    RaiseError("cannot request " + path);
    return;
  }
  // Decoding may outlast the player or the source, so the callback holds handles and its load's
  // number. If load 1 is still decoding when load 2 starts, its callback compares 1 with 2 and
  // drops the clip.
  Handle<MusicPlayer> self(this);
  Handle<AudioSource> target(source);
  int generation = generation_;
  auto finish = [self, target, generation](AsyncOperation& op) {
    auto* request = static_cast<ClipRequest*>(&op);
    MusicPlayer* p = self.get();
    // A newer load, or a player that went away, drops this clip.
    if (!p || p->generation_ != generation) return;
    if (!request->clip) {
      p->RaiseError(request->error.empty() ? "cannot decode " + request->path : request->error);
      return;
    }
    if (AudioSource* s = target.get()) s->clip = request->clip;
    // Set with the first clip to arrive, so Dispose also frees a half-finished load.
    p->isLoadedFromFile = true;
    p->CheckLoadCompleted();
  };
  // A prefetch may have finished already: its result is taken a step later,
  // as a fresh load's would be, never inside this call.
  if (request->isDone())
    StartCoroutine([](std::shared_ptr<ClipRequest> r, decltype(finish) f) -> Task {
      // The request and the callback come in as parameters because a coroutine keeps those, while
      // captures would die with this temporary lambda.
      co_await WaitForFixedUpdate();
      f(*r);
    }(request, finish));
  else
    request->completed.Add(finish);
}

// Every failure is logged but only the first is raised: if both files fail, loadError keeps the
// first reason. State is set before Invoke, so a listener may start a new load without having it
// overwritten.
void MusicPlayer::RaiseError(const std::string& why) {
  Log::Error("Song audio failed: " + why);
  if (errorRaised_ || isLoadCompleted) return;
  errorRaised_ = true;
  loadError = why;
  onLoadMusicError.Invoke();
}

// Runs as each file track arrives. With vocals, the first call finds one clip missing and returns;
// the second completes the load.
void MusicPlayer::CheckLoadCompleted() {
  bool inst = audioSourceInst && audioSourceInst->clip;
  bool voice = audioSourceVoice && audioSourceVoice->clip;
  Log::Info(std::string("Load song complete ") + (inst ? " audio 1 " : " ") + (voice ? " audio 2" : ""));
  if (!currentSong || isLoadCompleted || errorRaised_) return;
  if (inst && (!vocal_ || voice)) {
    isLoadCompleted = true;
    onLoadMusicCompleted.Invoke();
  }
}

void MusicPlayer::Play() {
  if (!audioSourceInst) return;
  // Play on a playing source would restart it; a paused or stopped one goes on from its position.
  if (!audioSourceInst->isPlaying()) audioSourceInst->Play();
  if (vocal_ && audioSourceVoice && !audioSourceVoice->isPlaying()) audioSourceVoice->Play();
}

void MusicPlayer::Pause() {
  if (audioSourceInst) audioSourceInst->Pause();
  if (vocal_ && audioSourceVoice) audioSourceVoice->Pause();
}

void MusicPlayer::ChangeTime(float seconds) {
  if (audioSourceInst) audioSourceInst->SetTime(seconds);
  if (vocal_ && audioSourceVoice) audioSourceVoice->SetTime(seconds);
}

// No load resets this rate, so it carries over to the next song.
void MusicPlayer::ChangePlaybackSpeed(float speed) {
  if (audioSourceInst) audioSourceInst->pitch = speed;
  if (audioSourceVoice) audioSourceVoice->pitch = speed;
}

void MusicPlayer::SetVolume(bool isVoice, float volume) {
  AudioSource* s = isVoice ? audioSourceVoice : audioSourceInst;
  if (s) s->volume = volume;
}

float MusicPlayer::GetTime() const { return audioSourceInst ? static_cast<float>(audioSourceInst->time()) : 0.f; }

float MusicPlayer::GetLength() const {
  return audioSourceInst && audioSourceInst->clip ? audioSourceInst->clip->length() : 0.f;
}

// -1 means no vocal track in this load, 0 one that is expected but has no clip.
float MusicPlayer::GetVoiceLength() const {
  if (!vocal_) return -1;
  return audioSourceVoice && audioSourceVoice->clip ? audioSourceVoice->clip->length() : 0.f;
}

void MusicPlayer::Dispose() {
  // A load still on its way would attach its clip after this and keep it.
  ++generation_;
  prefetched_.clear();
  StopAllCoroutines();
  // Clips from the stage or handed in stay attached; only file loads are freed.
  if (!audioSourceInst || !isLoadedFromFile) return;
  for (AudioSource* s : {audioSourceInst, audioSourceVoice}) {
    if (!s || !s->clip) continue;
    s->Stop();
    // The local reference keeps the clip alive after the source lets go, so it can still be
    // unloaded.
    std::shared_ptr<AudioClip> clip = std::move(s->clip);
    s->clip = nullptr;
    clip->UnloadAudioData();
  }
  isLoadedFromFile = false;
}

}  // namespace nf
