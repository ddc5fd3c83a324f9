// Pictures decoded on worker threads, several at once, and handed to the
// main thread as textures. Each file becomes one texture shared by every
// Texture::Load / LoadFile of it while anything holds it.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Async.h"
#include "engine/core/Task.h"

struct SDL_Surface;

namespace nf {

class Texture;

/// A batch of picture loads. `completed` is raised once on the main thread;
/// `textures` then holds one entry per path (null where it failed).
class PictureRequest : public AsyncOperation {
 public:
  std::vector<std::string> paths;
  std::vector<std::shared_ptr<Texture>> textures;
  int failures = 0;
};

/// Waits across frames until `request` has decoded, then makes the GPU copies
/// of its pictures one at a time, going on to the next frame whenever the
/// running one has worked `budgetMs`: a loader awaits this before building
/// what draws them, so no frame takes all the uploads. Headless no frame
/// passes (the request is complete at once and nothing needs uploading).
/// `progress`, when given, hears the share done (0 to 1) once a frame while
/// decoding and after each upload.
Task PreparePictures(std::shared_ptr<PictureRequest> request, double budgetMs,
                     std::function<void(float)> progress = {});

namespace render {

/// Main thread, once a frame: completes every finished batch. With `wait` it
/// first waits for the running ones. (On the fixed clock a batch completes
/// inside Texture::LoadAsync, so no frame passes waiting for it.)
void FinishPictureLoads(bool wait);
/// Waits for the workers and drops their results without callbacks.
void CancelPictureLoads();
/// Batches still running (tests).
size_t pendingPictureLoads();
/// Pictures decoded on the main thread so far, by Load and LoadFile (tests
/// check that a load decodes none there).
size_t picturesDecodedOnMainThread();

/// The texture already made from `file`, if anything still holds it and the
/// file has not changed since; null otherwise.
std::shared_ptr<Texture> FindLoadedPicture(const std::string& file);
/// Remembers `texture` as made from `file` (held weakly).
void RememberLoadedPicture(const std::string& file, const std::shared_ptr<Texture>& texture);
/// Starts a batch (Texture::LoadAsync / LoadAll); with `completeNow` it is
/// complete when this returns.
std::shared_ptr<PictureRequest> StartPictures(const std::vector<std::string>& packagedPaths, bool completeNow);
/// Decodes a picture file into the texture layout; safe on any thread.
/// Null with `error` set when it fails.
SDL_Surface* DecodePicture(const std::string& file, std::string& error);

}  // namespace render
}  // namespace nf
