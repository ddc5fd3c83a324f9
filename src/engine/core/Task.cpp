/*
 * Steps coroutines in phases. Tasks::Start wraps a coroutine in a TaskEntry, lists it and resumes
 * it at once. While it runs, gCurrent names its entry, and the awaiters leave there either a
 * nested coroutine to push or a wait to keep. RunPhase later asks Ready whether that wait is over
 * and calls Resume again. Finished entries stay listed until the sweep that ends RunPhase. The
 * lists are shared without a lock, so calls must come from one thread.
 */
#include "engine/core/Task.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Async.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace nf {
namespace {

// The entry being resumed; waits and nested tasks attach to it.
thread_local TaskEntry* gCurrent = nullptr;

std::vector<TaskHandle>& Entries() {
  static std::vector<TaskHandle> entries;
  return entries;
}

// The entries of each owner, so stopping one component's tasks does not walk
// every task (a row of thousands of notes starts and stops one each).
std::unordered_map<const Component*, std::vector<TaskEntry*>>& ByOwner() {
  static std::unordered_map<const Component*, std::vector<TaskEntry*>> owners;
  return owners;
}

// The owner is only a lookup key here and is not dereferenced, so it may already be gone.
void ForgetOwner(TaskEntry* e, const Component* owner) {
  auto& owners = ByOwner();
  auto it = owners.find(owner);
  if (it == owners.end()) return;
  std::erase(it->second, e);
  if (it->second.empty()) owners.erase(it);
}

// Summed frame times can land a hair below the target: sixty steps of 1/60 may give slightly less
// than 1.0, which would cost the task one more frame.
constexpr double kTimeEpsilon = 1e-7;

}  // namespace

void Task::NestedAwaiter::await_suspend(std::coroutine_handle<>) noexcept {
  if (!gCurrent) return;
  // The stack owns the child's frame from here, since operator co_await released it from its Task.
  // The parent stays suspended beneath it.
  gCurrent->stack_.push_back(child);
  gCurrent->pushedChild_ = true;
}

void WaitAwaiter::await_suspend(std::coroutine_handle<>) noexcept {
  if (!gCurrent) return;
  // The frame is stamped at suspension, whereas a time target is fixed when the wait is built:
  // WaitForSeconds(2) called at time 10 holds 12.
  spec.frame = Time::frameCount();
  gCurrent->wait_ = std::move(spec);
}

namespace {
WaitAwaiter Make(WaitSpec::Kind kind, double until = 0) {
  WaitAwaiter a;
  a.spec.kind = kind;
  a.spec.until = until;
  return a;
}
}  // namespace

WaitAwaiter NextFrame() { return Make(WaitSpec::Kind::NextFrame); }
BudgetAwaiter NextFrameIfBusy(double budgetMs) {
  BudgetAwaiter a;
  a.spec.kind = WaitSpec::Kind::NextFrame;
  Engine* engine = Engine::Instance();
  // A ready awaiter does not suspend at all. The bound is strict: with a budget of 8, 7.9 ms of
  // work goes straight on and 8.0 ms waits.
  a.ready = !engine || engine->headless() || Engine::FrameWorkMs() < budgetMs;
  return a;
}
WaitAwaiter WaitForSeconds(double seconds) { return Make(WaitSpec::Kind::Seconds, Time::time() + seconds); }
WaitAwaiter WaitForSecondsRealtime(double seconds) {
  return Make(WaitSpec::Kind::Realtime, Time::unscaledTime() + seconds);
}
WaitAwaiter WaitForFixedUpdate() { return Make(WaitSpec::Kind::FixedStep); }
WaitAwaiter WaitForEndOfFrame() { return Make(WaitSpec::Kind::EndOfFrame); }
WaitAwaiter WaitUntilFn(std::function<bool()> predicate) {
  WaitAwaiter a = Make(WaitSpec::Kind::Until);
  a.spec.predicate = std::move(predicate);
  return a;
}
WaitAwaiter WaitWhileFn(std::function<bool()> predicate) {
  // Negating the predicate lets Ready handle both forms as Until.
  return WaitUntilFn([p = std::move(predicate)] { return !p(); });
}
// The wait shares ownership, so the entry outlives its own sweep while someone waits on it. A null
// task counts as finished on the next frame.
WaitAwaiter WaitForTask(std::shared_ptr<TaskEntry> task) {
  WaitAwaiter a = Make(WaitSpec::Kind::Handle);
  a.spec.other = std::move(task);
  return a;
}
WaitAwaiter WaitForAsync(std::shared_ptr<AsyncOperation> op) {
  WaitAwaiter a = Make(WaitSpec::Kind::Async);
  a.spec.async = std::move(op);
  return a;
}

TaskEntry::~TaskEntry() { Stop(); }

void TaskEntry::Stop() {
  done_ = true;
  if (running_) return;  // a frame of ours is executing; Resume frees them
  // Innermost first, because a nested coroutine may refer to locals of the one that awaited it.
  for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) it->destroy();
  stack_.clear();
  // Lets go of the predicate's captures and of the awaited task or operation, even if a caller
  // still keeps the handle.
  wait_ = {};
}

TaskHandle Tasks::Start(Task task) { return Start(std::move(task), nullptr); }

TaskHandle Tasks::Start(Task task, Component* owner) {
  auto e = std::make_shared<TaskEntry>();
  if (!task.valid()) {
    // An empty Task yields a finished handle rather than null, and is never listed.
    e->done_ = true;
    return e;
  }
  e->stack_.push_back(task.release());
  if (owner) {
    e->owner_ = Handle<Component>(owner);
    e->hasOwner_ = true;
    ByOwner()[owner].push_back(e.get());
  }
  // Listed before the first resume: the code up to the first wait runs inside Start and may
  // already stop its owner's tasks, which must find this one.
  Entries().push_back(e);
  Resume(e);
  return e;
}

void Tasks::StopOwnedBy(const Component* owner) {
  auto it = ByOwner().find(owner);
  if (it == ByOwner().end()) return;
  // A copy: destroying a task's frames may start another task for the owner.
  std::vector<TaskEntry*> owned = it->second;
  for (TaskEntry* e : owned)
    if (e->owner_.raw() == owner) e->Stop();
}

size_t Tasks::Running() {
  return static_cast<size_t>(std::count_if(Entries().begin(), Entries().end(), [](auto& e) { return !e->done_; }));
}

void Tasks::Clear() {
  // Moved out first, so a task started by a frame's destructor lands in the new list and not in
  // the one being walked.
  auto all = std::move(Entries());
  Entries().clear();
  ByOwner().clear();
  for (auto& e : all) e->Stop();
}

void Tasks::Resume(const TaskHandle& e) {
  // A task may start another, which nests Resume; restoring this makes the outer task's next await
  // attach to the outer entry again.
  TaskEntry* saved = gCurrent;
  gCurrent = e.get();
  e->running_ = true;
  while (!e->done_ && !e->stack_.empty()) {
    auto h = e->stack_.back();
    e->pushedChild_ = false;
    e->wait_ = WaitSpec{};
    e->wait_.frame = -1;  // marks "no wait set by this resume"
    h.resume();
    if (e->done_) break;            // stopped from inside; frames freed below
    if (e->pushedChild_) continue;  // run the nested task now
    if (h.done()) {
      // The promise lives in the coroutine frame, so the error is taken out before destroy.
      std::exception_ptr err = h.promise().error;
      h.destroy();
      e->stack_.pop_back();
      if (err) {
        try {
          std::rethrow_exception(err);
        } catch (const std::exception& ex) {
          Log::Error(std::string("Task failed: ") + ex.what());
        } catch (...) {
          Log::Error("Task failed with an unknown error");
        }
        // A nested failure ends the whole task: the parents are not resumed, so a try block around
        // their co_await does not see the error.
        e->done_ = true;
        break;
      }
      // With A awaiting B the stack goes from A to A, B and back to A within this one call, so
      // nesting costs no frame.
      continue;  // resume the parent at once
    }
    if (e->wait_.frame == -1) {
      // Awaited something that is not one of our waits; treat as next frame.
      e->wait_.kind = WaitSpec::Kind::NextFrame;
      e->wait_.frame = Time::frameCount();
    }
    break;
  }
  // Must come before Stop, which frees nothing while running_ is set.
  e->running_ = false;
  if (e->done_) e->Stop();
  if (e->stack_.empty()) e->done_ = true;
  gCurrent = saved;
}

bool Tasks::Ready(TaskEntry& e, Phase phase) {
  const WaitSpec& w = e.wait_;
  using K = WaitSpec::Kind;
  // Fixed-step and end-of-frame waits skip the frame test below, so they can end in the very frame
  // they began.
  if (phase == Phase::Fixed) return w.kind == K::FixedStep;
  if (phase == Phase::EndOfFrame) return w.kind == K::EndOfFrame;
  if (w.kind == K::FixedStep || w.kind == K::EndOfFrame) return false;
  if (Time::frameCount() <= w.frame) return false;  // never twice in the frame it waited
  switch (w.kind) {
    case K::NextFrame: return true;
    case K::Seconds: return Time::time() + kTimeEpsilon >= w.until;
    case K::Realtime: return Time::unscaledTime() + kTimeEpsilon >= w.until;
    case K::Until: return !w.predicate || w.predicate();
    case K::Handle: return !w.other || w.other->IsDone();
    case K::Async: return !w.async || w.async->isDone();
    default: return false;
  }
}

void Tasks::RunPhase(Phase phase) {
  auto& entries = Entries();
  size_t n = entries.size();
  // The first bound leaves out tasks started during this pass, which have already run to their
  // first wait; the second covers a task that calls Clear.
  for (size_t i = 0; i < n && i < entries.size(); ++i) {
    // A copy of the handle, as a resumed task may start others and reallocate the list.
    TaskHandle e = entries[i];
    if (e->done_) continue;
    // Tells a task that never had an owner from one whose owner is gone.
    if (e->hasOwner_) {
      Component* owner = e->owner_.get();
      if (!owner || !owner->gameObject().activeInHierarchy()) {
        e->Stop();
        continue;
      }
    }
    if (Ready(*e, phase)) Resume(e);
  }
  // Swept after the loop, so indices hold during the pass.
  std::erase_if(entries, [](const TaskHandle& e) {
    if (!e->done_) return false;
    if (e->hasOwner_) ForgetOwner(e.get(), e->owner_.raw());
    return true;
  });
}

}  // namespace nf
