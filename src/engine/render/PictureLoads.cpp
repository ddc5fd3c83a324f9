#include "engine/render/PictureLoads.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/AssetFiles.h"
#include "engine/render/Texture.h"

namespace nf {
namespace render {
namespace {

// Enough to overlap the big atlases of a stage without crowding the machine.
constexpr size_t kMaxWorkers = 4;

struct Batch {
  std::shared_ptr<PictureRequest> request;
  std::vector<std::string> files;     // resolved; "" = not found
  std::vector<SDL_Surface*> decoded;  // written by the workers
  std::vector<std::string> errors;
  std::vector<std::shared_ptr<Texture>> ready;  // shared already when asked for
  std::atomic<size_t> next{0};
  std::atomic<size_t> finished{0};  // files the workers are through with
  std::atomic<size_t> running{0};
  std::vector<std::thread> workers;

  ~Batch() {
    Join();
    for (SDL_Surface* s : decoded)
      if (s) SDL_FreeSurface(s);
  }
  void Join() {
    for (std::thread& t : workers)
      if (t.joinable()) t.join();
  }
  bool done() const { return running.load(std::memory_order_acquire) == 0; }
  void Work() {
    for (size_t i; (i = next.fetch_add(1)) < files.size();) {
      if (!files[i].empty() && !ready[i]) decoded[i] = DecodePicture(files[i], errors[i]);
      finished.fetch_add(1, std::memory_order_relaxed);
    }
    running.fetch_sub(1, std::memory_order_acq_rel);
  }
};

std::vector<std::unique_ptr<Batch>>& Batches() {
  static auto* b = new std::vector<std::unique_ptr<Batch>>;
  return *b;
}

void Complete(Batch& b) {
  b.Join();
  PictureRequest& req = *b.request;
  req.textures.resize(b.files.size());
  for (size_t i = 0; i < b.files.size(); ++i) {
    std::shared_ptr<Texture> t = b.ready[i];
    if (!t && b.decoded[i]) {
      t = Texture::FromSurface(b.decoded[i], req.paths[i]);
      b.decoded[i] = nullptr;  // the texture owns it now
      if (t) RememberLoadedPicture(b.files[i], t);
    }
    if (!t) {
      ++req.failures;
      Log::Warning(b.files[i].empty() ? "Texture not found: " + req.paths[i] : b.errors[i]);
    }
    req.textures[i] = std::move(t);
  }
  req.Finish();
}

}  // namespace

void FinishPictureLoads(bool wait) {
  auto& batches = Batches();
  // Taken out first: a completion handler may ask for more.
  std::vector<std::unique_ptr<Batch>> finished;
  for (auto it = batches.begin(); it != batches.end();) {
    if (wait || (*it)->done()) {
      finished.push_back(std::move(*it));
      it = batches.erase(it);
    } else {
      Batch& b = **it;
      size_t n = b.files.size();
      if (n) b.request->SetProgress(static_cast<float>(std::min(b.finished.load(std::memory_order_relaxed), n)) / n);
      ++it;
    }
  }
  for (auto& b : finished) Complete(*b);
}

void CancelPictureLoads() { Batches().clear(); }

size_t pendingPictureLoads() { return Batches().size(); }

}  // namespace render

std::shared_ptr<PictureRequest> Texture::LoadAsync(const std::vector<std::string>& packagedPaths) {
  Engine* engine = Engine::Instance();
  return render::StartPictures(packagedPaths, engine && engine->headless());
}

Task PreparePictures(std::shared_ptr<PictureRequest> request, double budgetMs, std::function<void(float)> progress) {
  if (!request) co_return;
  // Decoding is the first half of the work, the uploads the second.
  while (!request->isDone()) {
    if (progress) progress(0.5f * request->progress());
    co_await NextFrame();
  }
  size_t uploaded = 0, count = request->textures.size();
  for (const std::shared_ptr<Texture>& texture : request->textures) {
    ++uploaded;
    if (!texture) continue;
    co_await NextFrameIfBusy(budgetMs);
    texture->PrepareForDrawing();
    if (progress) progress(0.5f + 0.5f * static_cast<float>(uploaded) / static_cast<float>(count));
  }
  if (progress) progress(1);
}

std::shared_ptr<PictureRequest> Texture::LoadAll(const std::vector<std::string>& packagedPaths) {
  return render::StartPictures(packagedPaths, true);
}

namespace render {

std::shared_ptr<PictureRequest> StartPictures(const std::vector<std::string>& packagedPaths, bool completeNow) {
  static bool imageReady = [] {
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    return true;
  }();
  (void)imageReady;
  auto request = std::make_shared<PictureRequest>();
  request->paths = packagedPaths;
  auto b = std::make_unique<Batch>();
  b->request = request;
  size_t n = packagedPaths.size();
  b->files.resize(n);
  b->decoded.assign(n, nullptr);
  b->errors.resize(n);
  b->ready.resize(n);
  size_t toDecode = 0;
  for (size_t i = 0; i < n; ++i) {
    b->files[i] = FindPackagedFile(packagedPaths[i], {".png", ".jpg", ".jpeg"});
    if (b->files[i].empty()) continue;
    b->ready[i] = FindLoadedPicture(b->files[i]);
    if (!b->ready[i]) ++toDecode;
  }
  size_t workers = std::min(toDecode, kMaxWorkers);
  b->running.store(workers);
  for (size_t w = 0; w < workers; ++w) b->workers.emplace_back([raw = b.get()] { raw->Work(); });
  // On the fixed clock no frame may pass waiting (a headless run plays the
  // same frames however fast the machine is): the batch completes here, its
  // pictures still decoded side by side.
  if (completeNow) {
    Complete(*b);
    return request;
  }
  Batches().push_back(std::move(b));
  return request;
}

}  // namespace render

}  // namespace nf
