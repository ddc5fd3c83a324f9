/*
 * Fetches checkNetworkURL to judge whether the network answers, on a timer and on request. Update
 * starts the timed fetch, and PeriodicTask turns its result into numberError and isConnected.
 * checkNetwork runs a separate fetch that changes neither field and reports to its callback alone.
 */
#include "services/NetworkConnectionStatus.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"
#include "engine/net/WebRequest.h"

namespace nf {
namespace {

Task CheckTask(std::shared_ptr<WebRequest> request, std::function<void(bool)> callback) {
  co_await WaitForAsync(request);
  if (callback) callback(request->succeeded());
}

}  // namespace

void NetworkConnectionStatus::Start() { ins = this; }

void NetworkConnectionStatus::OnDestroy() {
  if (ins == this) ins = nullptr;
  if (periodic_ && !periodic_->isDone()) periodic_->Abort();
}

std::shared_ptr<WebRequest> NetworkConnectionStatus::Fetch() {
  auto r = WebRequest::Get(checkNetworkURL);
  // Shorter than the interval, so at most one periodic fetch is ever waiting.
  long limitMs = static_cast<long>(std::clamp(checkNetworkTime, 0.5f, 10.f) * 1000);
  // An interval of 5 gives 5000 ms; 20 is capped at 10000 ms and 0.1 is raised to 500 ms.
  r->connectTimeoutMs = limitMs;
  r->timeoutMs = limitMs;
  r->maxBodyBytes = 64u << 10;
  r->Send();
  return r;
}

void NetworkConnectionStatus::checkNetwork(std::function<void(bool)> callback) {
  StartCoroutine(CheckTask(Fetch(), std::move(callback)));
}

void NetworkConnectionStatus::Update() {
  if (!isActive) return;
  currentTime += Time::deltaTime();
  if (currentTime <= checkNetworkTime) return;
  currentTime = 0;
  // With an interval under 0.5 s the time limit is the longer of the two, so this test is what
  // prevents overlap.
  if (periodic_ && !periodic_->isDone()) return;
  periodic_ = Fetch();
  StartCoroutine(PeriodicTask(periodic_));
}

Task NetworkConnectionStatus::PeriodicTask(std::shared_ptr<WebRequest> request) {
  co_await WaitForAsync(request);
  // One success clears the count. With checkNetworkCount at 3, two failures in a row leave
  // isConnected true and the third turns it false.
  numberError = request->succeeded() ? 0 : numberError + 1;
  if (numberError < checkNetworkCount) {
    isConnected = true;
  } else {
    isConnected = false;
    Log::Info("CHECKED NETWORK ERROR :: PING URL " + checkNetworkURL);
  }
}

}  // namespace nf
