// Resumable tasks: C++20 coroutines stepped by the engine on the main thread.
//
//   Task Blink(SpriteRenderer* s) {
//     for (;;) { s->enabled = !s->enabled; co_await WaitForSeconds(0.5f); }
//   }
//   component->StartCoroutine(Blink(sprite));
//
// A task starts at once and runs until its first wait. Awaiting another Task
// runs it nested (the caller resumes when it finishes); awaiting a TaskHandle
// waits for a task started separately. An exception inside a task is logged
// and ends that task.
//
// Sections: Task · waits · TaskEntry and the scheduler.
#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Handle.h"

namespace nf {

class Component;
class AsyncOperation;

/// What a suspended task waits for.
struct WaitSpec {
  enum class Kind { NextFrame, Seconds, Realtime, FixedStep, EndOfFrame, Until, Handle, Async };
  Kind kind = Kind::NextFrame;
  double until = 0;                        // Seconds / Realtime target
  std::function<bool()> predicate;         // Until
  std::shared_ptr<class TaskEntry> other;  // Handle
  std::shared_ptr<AsyncOperation> async;   // Async
  long long frame = 0;                     // frame of suspension
};

// ---------------------------------------------------------------------------
class Task {
 public:
  struct promise_type {
    std::exception_ptr error;
    Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using handle_type = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(handle_type h) : h_(h) {}
  Task(Task&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = o.h_;
      o.h_ = {};
    }
    return *this;
  }
  ~Task() {
    if (h_) h_.destroy();
  }
  bool valid() const { return static_cast<bool>(h_); }
  handle_type release() {
    auto h = h_;
    h_ = {};
    return h;
  }

  /// Nested run: co_await SubTask();
  struct NestedAwaiter {
    handle_type child;
    bool await_ready() const noexcept { return !child; }
    void await_suspend(std::coroutine_handle<>) noexcept;
    void await_resume() const noexcept {}
  };
  NestedAwaiter operator co_await() && { return NestedAwaiter{release()}; }

 private:
  handle_type h_;
};

// ---------------------------------------------------------------------------
// Waits. Each is an awaitable: co_await WaitForSeconds(1.5f);

/// Base of the waits: records what the running task waits for.
struct WaitAwaiter {
  WaitSpec spec;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<>) noexcept;
  void await_resume() const noexcept {}
};

/// Resumes on the next frame (after that frame's Update pass).
WaitAwaiter NextFrame();
/// Goes straight on while the running frame's work has taken less than
/// `budgetMs` of real time, else resumes on the next frame: a long build
/// split by these keeps each frame short. On the fixed clock (headless) it
/// never waits, so a headless run keeps its frames.
struct BudgetAwaiter : WaitAwaiter {
  bool ready = true;
  bool await_ready() const noexcept { return ready; }
};
BudgetAwaiter NextFrameIfBusy(double budgetMs);
/// Scaled game seconds (follows Time::timeScale).
WaitAwaiter WaitForSeconds(double seconds);
/// Unscaled real seconds.
WaitAwaiter WaitForSecondsRealtime(double seconds);
/// Resumes right after the next fixed step.
WaitAwaiter WaitForFixedUpdate();
/// Resumes at the end of this frame, after drawing.
WaitAwaiter WaitForEndOfFrame();
/// Resumes once the predicate holds (tested once a frame).
WaitAwaiter WaitUntilFn(std::function<bool()> predicate);
WaitAwaiter WaitWhileFn(std::function<bool()> predicate);

// GCC 12 destroys a temporary lambda that owns its captures twice when it is
// built inside a co_await expression (heap corruption). Such a predicate must
// be named first (`auto ready = [h] {...}; co_await WaitUntil(ready);`) or
// capture by reference; this check turns the mistake into a compile error.
template <class F>
constexpr void CheckAwaitedPredicate() {
  static_assert(std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>,
                "name a predicate that owns its captures before co_await-ing on it");
}
template <class F>
WaitAwaiter WaitUntil(F&& predicate) {
  CheckAwaitedPredicate<F>();
  return WaitUntilFn(std::function<bool()>(std::forward<F>(predicate)));
}
template <class F>
WaitAwaiter WaitWhile(F&& predicate) {
  CheckAwaitedPredicate<F>();
  return WaitWhileFn(std::function<bool()>(std::forward<F>(predicate)));
}
/// Resumes once another task has finished or been stopped.
WaitAwaiter WaitForTask(std::shared_ptr<TaskEntry> task);
/// Resumes once an async operation (scene load, resource load) is done.
WaitAwaiter WaitForAsync(std::shared_ptr<AsyncOperation> op);

// ---------------------------------------------------------------------------
/// One running task: a stack of nested coroutines and the wait of the innermost.
class TaskEntry {
 public:
  ~TaskEntry();
  bool IsDone() const { return done_; }
  /// Stops the task; its coroutine frames are freed at once.
  void Stop();
  const Component* owner() const { return owner_.get(); }

 private:
  std::vector<Task::handle_type> stack_;
  WaitSpec wait_;
  Handle<Component> owner_;
  bool hasOwner_ = false;
  bool done_ = false;
  bool pushedChild_ = false;
  bool running_ = false;  // inside Resume: frames are freed when it returns
  friend class Tasks;
  friend struct WaitAwaiter;
  friend struct Task::NestedAwaiter;
};

using TaskHandle = std::shared_ptr<TaskEntry>;

/// The scheduler. The engine calls the phase functions; game code starts tasks
/// through Component::StartCoroutine or Tasks::Start.
class Tasks {
 public:
  /// Starts a task that no component owns: it runs until it ends or is stopped.
  static TaskHandle Start(Task task);
  static TaskHandle Start(Task task, Component* owner);
  static void StopOwnedBy(const Component* owner);
  static size_t Running();

  enum class Phase { Fixed, Update, EndOfFrame };
  /// Resumes every task whose wait for that phase is over.
  static void RunPhase(Phase phase);
  /// Stops everything (engine shutdown, tests).
  static void Clear();

 private:
  static void Resume(const TaskHandle& e);
  static bool Ready(TaskEntry& e, Phase phase);
};

}  // namespace nf
