#include "engine/audio/AsyncLoads.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/core/PendingWork.h"

namespace nf::audio {

AsyncLoads& AsyncLoads::Get() {
  static AsyncLoads loads;
  return loads;
}

void AsyncLoads::Start(const std::shared_ptr<ClipRequest>& request) {
  auto result = std::make_shared<Result>();
  // A decode the frames do not wait for still holds a headless run's frames
  // to the wall clock while it lasts.
  std::optional<PendingWork> pending;
  if (request->wait == AudioClip::LoadWait::WallClock) pending.emplace();
  std::thread worker([result, path = request->path, pending = std::move(pending)]() mutable {
    if (!DecodeFile(path, result->pcm, result->error, result->tags) && result->error.empty())
      result->error = "decode failed";
    result->done.store(true, std::memory_order_release);
    pending.reset();
  });
  jobs_.push_back({request, result, std::move(worker)});
}

void AsyncLoads::FinishReady() {
  // Taken out first: a completion handler may start another load.
  std::vector<Job> ready;
  for (auto it = jobs_.begin(); it != jobs_.end();) {
    if (it->result->done.load(std::memory_order_acquire)) {
      ready.push_back(std::move(*it));
      it = jobs_.erase(it);
    } else {
      ++it;
    }
  }
  for (Job& job : ready) {
    if (job.worker.joinable()) job.worker.join();
    ClipRequest& req = *job.request;
    if (req.target) {
      AudioClip& c = *req.target;
      c.loading_ = false;
      if (job.result->error.empty()) {
        Samples& pcm = job.result->pcm;
        if (pcm.size() % AudioClip::kChannels) pcm.pop_back();
        c.pcm_ = std::make_shared<const Samples>(std::move(pcm));
        req.clip = req.target;
      } else {
        c.loadError_ = job.result->error;
        Log::Warning("Audio resource could not be decoded: " + c.name + " (" + c.loadError_ + ")");
      }
    }
    if (!req.target && job.result->error.empty()) {
      req.clip = AudioClip::Create(ClipNameOf(req.path), std::move(job.result->pcm));
      req.clip->title = std::move(job.result->tags.title);
      req.clip->artist = std::move(job.result->tags.artist);
    } else if (!job.result->error.empty()) {
      req.error = job.result->error;
    }
    req.Finish();
  }
}

void AsyncLoads::WaitAll() {
  for (Job& job : jobs_)
    if (job.worker.joinable() && job.request->wait == AudioClip::LoadWait::NextFrame) job.worker.join();
}

void AsyncLoads::Cancel() {
  for (Job& job : jobs_) {
    bool mayHang = job.request->wait == AudioClip::LoadWait::WallClock && !job.result->done.load();
    if (job.worker.joinable()) mayHang ? job.worker.detach() : job.worker.join();
    if (AudioClip* c = job.request->target.get()) {
      c->loading_ = false;
      c->loadError_ = "the load was cancelled";
    }
  }
  jobs_.clear();
}

}  // namespace nf::audio
