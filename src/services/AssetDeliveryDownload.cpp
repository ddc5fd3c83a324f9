/*
 * Fetches one week pack at a time and keeps the loaded one until the next request or destruction.
 * LoadWeekPack clears the old result and starts PackTask, which polls the request once a frame and
 * ends in success, failure, refusal or stall. Each start raises a generation number, and a task
 * that finds a newer number leaves without touching the shared state or calling back.
 */
#include "services/AssetDeliveryDownload.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "services/AssetPack.h"
#include "services/PackDownloadService.h"

namespace nf {

std::string AssetDeliveryDownload::ProgressText(float progress) {
  // Both the cast and the division cut off, so 0.999 gives 99% and 100% shows only at full
  // progress.
  long scaled = static_cast<long>(static_cast<double>(progress) * 10000);
  return "Downloading data..." + std::to_string(scaled / 100) + "%";
}

// Unload comes before the reset because others may still share the pack; its folder is unmounted
// for them too.
void AssetDeliveryDownload::DropCurrent() {
  if (currentAsset) currentAsset->Unload();
  currentAsset.reset();
}

void AssetDeliveryDownload::OnDestroy() {
  if (request_) request_->Cancel();
  DropCurrent();
}

void AssetDeliveryDownload::LoadWeekPack(const std::string& packWeekId, Callback successCallback,
                                         Callback failCallback) {
  isDone = false;
  weekId = "";
  DropCurrent();
  // The older load, if any, stops here: it must never finish after this one.
  if (task_) StopCoroutine(task_);
  task_ = nullptr;
  if (request_) request_->Cancel();
  request_ = nullptr;
  if (!service_) service_ = serviceFactory ? serviceFactory() : std::make_unique<PackDownloadService>();
  int generation = ++generation_;
  // The callbacks move into the task, so a replaced load takes them with it unreported.
  task_ = StartCoroutine(PackTask(generation, packWeekId, std::move(successCallback), std::move(failCallback)));
}

Task AssetDeliveryDownload::PackTask(int generation, std::string packWeekId, Callback ok, Callback fail) {
  // The local pointer keeps this request usable here even after a newer load has reset or replaced
  // the member.
  std::shared_ptr<AssetPackRequest> request = service_->RetrieveAssetPackAsync(packWeekId);
  request_ = request;
  // Never done inside LoadPack itself, even for a pack already on disk.
  co_await NextFrame();
  if (generation != generation_) co_return;
  float lastProgress = -1;
  double lastChange = Time::wallClock();
  for (;;) {
    request->Update();
    if (generation != generation_) co_return;
    if (request->isDone()) {
      isDone = true;
      request_ = nullptr;
      task_ = nullptr;  // a callback may start the next load
      // A completed request without a pack counts as a failure too.
      if (request->status() != AssetPackStatus::Completed || !request->pack()) {
        Log::Error("Couldn't load pack " + packWeekId + " : " + AssetPackErrorName(request->error()));
        if (fail) fail();
        co_return;
      }
      // The pack and its week id are set before the callback, which may read them.
      currentAsset = request->pack();
      weekId = packWeekId;
      if (ok) ok();
      Log::Info("All asset packs loaded");
      co_return;
    }
    // Each whole percent once in the log: a slow download can be followed there.
    if (std::string text = ProgressText(request->progress()); text != statusText) {
      statusText = std::move(text);
      Log::Info("Pack " + packWeekId + ": " + statusText);
    }
    // The answer lives in a shared int because it may arrive after this task is gone: -1 is
    // waiting, 0 no, 1 yes.
    if (request->status() == AssetPackStatus::WaitingForWifi) {
      // Asked once per wait; the answer resumes or ends the load.
      auto answer = std::make_shared<int>(-1);
      if (confirmCellularData)
        confirmCellularData([answer](bool accepted) { *answer = accepted ? 1 : 0; });
      else
        *answer = 0;
      auto answered = [answer] { return *answer >= 0; };
      co_await WaitUntil(answered);
      if (generation != generation_) co_return;
      request->OnCellularDataAnswer(*answer == 1);
      if (*answer != 1) {
        request->Cancel();
        isDone = true;
        request_ = nullptr;
        task_ = nullptr;
        Log::Error("Couldn't load pack " + packWeekId + " : " + AssetPackErrorName(AssetPackError::UserDeclined));
        if (fail) fail();
        co_return;
      }
      // Time spent on the question must not count as a stall.
      lastChange = Time::wallClock();
      continue;
    }
    double now = Time::wallClock();
    // Any change in progress restarts the clock. With a limit of 60, progress last seen changing
    // at second 100 fails on the first check after second 160.
    if (request->progress() != lastProgress) {
      lastProgress = request->progress();
      lastChange = now;
    } else if (now - lastChange > stallSeconds) {
      request->Cancel();
      isDone = true;
      request_ = nullptr;
      task_ = nullptr;  // a callback may start the next load
      Log::Error("Couldn't load pack " + packWeekId + " : stalled");
      if (fail) fail();
      co_return;
    }
    co_await NextFrame();
  }
}

}  // namespace nf
