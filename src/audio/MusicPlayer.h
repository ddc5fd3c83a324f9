// Plays the song of a match: one track (the whole mix) or an instrumental and
// a vocal track in step, so the match can silence the voice on misses. The
// instrumental position is the match's clock.
//
// Loads come from the stage's clips, a handed-in clip, or files
// ("MusicData/<name>.mp3" in the data folder, else in the packaged assets).
// Every load ends in exactly one of onLoadMusicCompleted or onLoadMusicError.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace nf {

class AudioClip;
class AudioSource;
class ClipRequest;
class Song;
struct StageClips;

class MusicPlayer : public Component {
 public:
  using MusicLoadHandler = Event<>;

  AudioSource* audioSourceInst = nullptr;
  AudioSource* audioSourceVoice = nullptr;
  MusicLoadHandler onLoadMusicCompleted;
  MusicLoadHandler onLoadMusicError;
  Song* currentSong = nullptr;
  bool isLoadCompleted = false;
  /// Why the last load failed (the decoder's or the file's reason); "" otherwise.
  std::string loadError;
  bool isLoadedFromFile = false;

  /// Loads the song's tracks from the stage's clips, else from files.
  virtual void LoadSongAudio(Song* song, const StageClips* mapData);
  /// Plays `clip` as the whole song; completes before returning.
  void LoadSongAudio(Song* song, std::shared_ptr<AudioClip> clip);
  /// Starts (or resumes) the tracks from their current position.
  virtual void Play();
  virtual void Pause();
  void ChangeTime(float seconds);
  /// Playback rate of both tracks: speed and pitch change together.
  void ChangePlaybackSpeed(float speed);
  void SetVolume(bool isVoice, float volume);
  /// Position of the instrumental track in seconds.
  virtual float GetTime() const;
  /// Length of the instrumental clip in seconds; 0 without one.
  virtual float GetLength() const;
  /// Length of the vocal clip in seconds; -1 when the load plays no vocal track.
  virtual float GetVoiceLength() const;
  /// Frees the clips this player decoded from files.
  void Dispose();
  /// Starts decoding the song's music files now, so the decode runs while the
  /// stage is built; the next LoadSongAudio takes them up, or drops them when
  /// the stage brings its own tracks.
  void PrefetchSongAudio(const Song* song);

  /// Whether the current load plays a vocal track beside the instrumental.
  bool playsVocal() const { return vocal_; }
  /// The file a track is read from: the data folder's copy when present,
  /// else the packaged one; "" for a name that could leave the folder.
  static std::string AudioFilePath(const std::string& fileId);

 protected:
  void Awake() override;

 private:
  void LoadAudioFromFile(AudioSource* source, const std::string& fileId);
  std::shared_ptr<ClipRequest> TakePrefetched(const std::string& path);
  void CheckLoadCompleted();
  void RaiseError(const std::string& why);

  bool vocal_ = false;
  bool errorRaised_ = false;
  int generation_ = 0;  // a newer load makes older file loads drop their clips
  std::vector<std::pair<std::string, std::shared_ptr<ClipRequest>>> prefetched_;
};

}  // namespace nf
