/*
 * Runs clip decodes on worker threads and delivers them in two steps. Start joins a matching job,
 * reuses samples still alive, or launches a worker that fills a shared Result; FinishReady later
 * collects the finished jobs and completes their requests. The job list and the cache have no
 * lock, so the public methods belong on one thread; a worker touches just its Result, whose done
 * flag publishes the rest.
 */
#include "engine/audio/AsyncLoads.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/PendingWork.h"

namespace nf::audio {
namespace {

// Two paths to one file give one key; a file replaced since (a new download)
// gives another.
std::string FileKey(const std::string& path) {
  namespace fs = std::filesystem;
  // A lookup that fails leaves its part out of the key instead of failing the load; the decode
  // then reports a file that cannot be read.
  std::error_code ec;
  fs::path canonical = fs::weakly_canonical(path, ec);
  std::string key = ec ? path : canonical.string();
  auto size = fs::file_size(path, ec);
  if (!ec) key += "|" + std::to_string(size);
  auto time = fs::last_write_time(path, ec);
  if (!ec) key += "|" + std::to_string(time.time_since_epoch().count());
  return key;
}

}  // namespace

AsyncLoads& AsyncLoads::Get() {
  static AsyncLoads loads;
  return loads;
}

void AsyncLoads::Start(const std::shared_ptr<ClipRequest>& request) {
  std::string file = FileKey(request->path);
  for (Job& job : jobs_)
    if (job.file == file && job.wait == request->wait) {
      job.requests.push_back(request);
      return;
    }
  // Entries hold samples weakly, so the cache keeps no sound in memory; this sweep drops those no
  // one holds any more.
  std::erase_if(decoded_, [](const auto& entry) { return entry.second.samples.expired(); });
  auto result = std::make_shared<Result>();
  Job job{file, request->wait, {request}, result, nullptr, {}};
  if (auto it = decoded_.find(file); it != decoded_.end()) {
    job.shared = it->second.samples.lock();
    result->tags = it->second.tags;
  }
  if (job.shared) {
    // No worker is needed, but the request still completes in FinishReady, not inside this call.
    result->done.store(true, std::memory_order_release);
  } else {
    // A decode the frames do not wait for still holds a headless run's frames
    // to the wall clock while it lasts.
    std::optional<PendingWork> pending;
    if (request->wait == AudioClip::LoadWait::WallClock) pending.emplace();
    // The worker owns its path and a share of the Result and refers to no Job, so jobs_ may move
    // or drop its entries while it runs.
    job.worker = std::thread([result, path = request->path, pending = std::move(pending)]() mutable {
      if (!DecodeFile(path, result->pcm, result->error, result->tags) && result->error.empty())
        result->error = "decode failed";
      // The release pairs with the acquire in FinishReady: whoever sees done as true also sees the
      // samples, error and tags written before it.
      result->done.store(true, std::memory_order_release);
      pending.reset();
    });
  }
  jobs_.push_back(std::move(job));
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
    const std::string& error = job.result->error;
    const FileTags& tags = job.result->tags;
    std::shared_ptr<const Samples> samples = job.shared;
    if (!samples && error.empty()) {
      Samples& pcm = job.result->pcm;
      if (pcm.size() % AudioClip::kChannels) pcm.pop_back();
      samples = std::make_shared<const Samples>(std::move(pcm));
      decoded_[job.file] = {samples, tags};
    }
    for (const auto& request : job.requests) {
      ClipRequest& req = *request;
      if (req.target) {
        AudioClip& c = *req.target;
        // The clip's state is settled before Finish, so a completion handler sees the outcome. On
        // failure req.clip stays null, which is what failed() tests.
        c.loading_ = false;
        if (samples) {
          c.pcm_ = samples;
          req.clip = req.target;
        } else {
          c.loadError_ = error;
          Log::Warning("Audio resource could not be decoded: " + c.name + " (" + c.loadError_ + ")");
        }
      } else if (samples) {
        // Each request gets a clip of its own, while the samples behind them are shared.
        req.clip = std::make_shared<AudioClip>();
        req.clip->name = ClipNameOf(req.path);
        req.clip->pcm_ = samples;
        req.clip->title = tags.title;
        req.clip->artist = tags.artist;
      }
      if (!samples) req.error = error;
      req.Finish();
    }
  }
}

void AsyncLoads::WaitAll() {
  for (Job& job : jobs_)
    if (job.worker.joinable() && job.wait == AudioClip::LoadWait::NextFrame) job.worker.join();
}

void AsyncLoads::Cancel() {
  for (Job& job : jobs_) {
    bool mayHang = job.wait == AudioClip::LoadWait::WallClock && !job.result->done.load();
    // A joinable std::thread must be joined or detached before jobs_.clear() destroys it, or the
    // program terminates. A detached worker keeps its Result alive through its own pointer.
    if (job.worker.joinable()) mayHang ? job.worker.detach() : job.worker.join();
    for (const auto& request : job.requests)
      if (AudioClip* c = request->target.get()) {
        c->loading_ = false;
        c->loadError_ = "the load was cancelled";
      }
  }
  jobs_.clear();
  decoded_.clear();
}

}  // namespace nf::audio
