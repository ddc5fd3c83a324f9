/*
 * Makes clips from samples in memory or from files, at once or through AsyncLoads. The blocking
 * loads decode into a local buffer and move it into Create; the asynchronous ones just fill in a
 * request and start it, and AsyncLoads sets the samples later. Samples are held by shared pointer
 * to const, so several clips can use one buffer.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/AsyncLoads.h"
#include "engine/core/Log.h"

#include "engine/io/Resources.h"

namespace nf {
namespace audio {
// Cuts at the last dot of the file name only: "songs/a.b.ogg" gives "a.b", and a name whose sole
// dot leads, such as ".ogg", stays whole.
std::string ClipNameOf(std::string_view path) {
  size_t slash = path.find_last_of("/\\");
  std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
  size_t dot = file.find_last_of('.');
  return std::string(dot == std::string_view::npos || dot == 0 ? file : file.substr(0, dot));
}
}  // namespace audio

float AudioClip::length() const { return static_cast<float>(samples()) / kRate; }

// Two stored values make one frame: 192000 values are 96000 frames, or 2 seconds. Without samples
// this is 0, and so is length().
int AudioClip::samples() const { return pcm_ ? static_cast<int>(pcm_->size() / kChannels) : 0; }

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, Samples interleavedStereo) {
  // A last value without its partner is dropped, so the buffer always holds whole stereo frames.
  if (interleavedStereo.size() % kChannels) interleavedStereo.pop_back();
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->pcm_ = std::make_shared<const Samples>(std::move(interleavedStereo));
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, const PcmData& interleavedStereo) {
  Samples stored(interleavedStereo.size());
  for (size_t i = 0; i < stored.size(); ++i) stored[i] = FloatToSample(interleavedStereo[i]);
  return Create(std::move(name), std::move(stored));
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& path, std::string* error) {
  Samples pcm;
  std::string why;
  audio::FileTags tags;
  if (!audio::DecodeFile(path, pcm, why, tags)) {
    if (error) *error = why;
    return nullptr;
  }
  if (error) error->clear();
  auto clip = Create(audio::ClipNameOf(path), std::move(pcm));
  clip->title = std::move(tags.title);
  clip->artist = std::move(tags.artist);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadResource(std::string_view packagedPath) {
  std::string file = Resources::Resolve(packagedPath);
  if (file.empty()) {
    Log::Warning("Audio resource not found: " + std::string(packagedPath));
    return nullptr;
  }
  std::string error;
  auto clip = LoadFile(file, &error);
  if (!clip) {
    Log::Warning("Audio resource could not be decoded: " + std::string(packagedPath) + " (" + error + ")");
    return nullptr;
  }
  clip->name = audio::ClipNameOf(packagedPath);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadResourceAsync(std::string_view packagedPath) {
  std::string file = Resources::Resolve(packagedPath);
  if (file.empty()) {
    Log::Warning("Audio resource not found: " + std::string(packagedPath));
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>();
  clip->name = audio::ClipNameOf(packagedPath);
  clip->loading_ = true;
  auto request = std::make_shared<ClipRequest>();
  request->path = file;
  // The request holds the clip too, so it outlives a caller that lets go of it before the decode
  // ends.
  request->target = clip;
  audio::AsyncLoads::Get().Start(request);
  return clip;
}

std::shared_ptr<ClipRequest> AudioClip::LoadFileAsync(const std::string& path, LoadWait wait) {
  auto request = std::make_shared<ClipRequest>();
  // The path is not checked here: a missing file still yields a request, which finishes later with
  // its error set.
  request->path = path;
  request->wait = wait;
  audio::AsyncLoads::Get().Start(request);
  return request;
}

// Lets go of this clip's share only; the memory is freed once no other clip or voice holds the
// same samples.
void AudioClip::UnloadAudioData() { pcm_.reset(); }

}  // namespace nf
