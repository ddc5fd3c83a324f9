#include "engine/core/Engine.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Task.h"
#include "engine/core/World.h"
#include "engine/fx/Physics2D.h"
#include "engine/input/Input.h"
#include "engine/io/Files.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/Platform.h"
#include "engine/render/PictureLoads.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"

namespace nf {
namespace {
Engine* gEngine = nullptr;

std::string LowerAppName() {
  std::string s = Paths::appName();
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

Engine::Engine(EngineConfig config, std::unique_ptr<Platform> platform)
    : config_(std::move(config)), platform_(std::move(platform)) {
  if (!platform_) platform_ = config_.headless ? CreateHeadlessPlatform() : CreateSdlPlatform();
  gEngine = this;
}

Engine::~Engine() {
  Shutdown();
  if (gEngine == this) gEngine = nullptr;
}

Engine* Engine::Instance() { return gEngine; }

bool Engine::headless() const { return platform_->headless(); }

double Engine::FrameWorkMs() {
  if (!gEngine || !gEngine->inFrame_) return 0;
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - gEngine->frameStarted_).count() -
         gEngine->waitedMs_;
}

bool Engine::Init() {
  if (initialized_) return true;
#ifdef __GLIBC__
  // Pictures and sounds are decoded on short-lived workers, each allocating
  // in an arena of its own; glibc then raises its mmap threshold to the
  // largest block freed, so later buffers of that size stay in the arenas as
  // free but resident memory, and a run of matches grows by tens of MB. A
  // fixed threshold gives every large buffer back to the system when freed.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
  Time::SetTargetFrameRate(config_.targetFrameRate);
  Paths::SetAppName(config_.appName);
  config_.appName = Paths::appName();
  WebRequests::SetUserAgent(config_.appName + "/" + config_.appVersion);
  if (!config_.dataDir.empty()) Paths::SetDataDir(config_.dataDir);
  if (!config_.assetsDir.empty()) Paths::SetAssetsDir(config_.assetsDir);
  // An unwritable data folder is logged once inside; the game runs on with
  // preferences in memory.
  if (Paths::PrepareDataDir()) Log::SetFile(Paths::dataDir() + "/logs/" + LowerAppName() + ".log");
  if (!platform_->Init(config_)) return false;
  Time::Internal::Reset(platform_->clock().Now());
  AudioSystem::Internal::Init(!platform_->headless());
  initialized_ = true;
  return true;
}

void Engine::Step() {
  if (!initialized_ && !Init()) {
    quitRequested_ = true;
    return;
  }
  World& world = World::Get();
  SceneManager::SetInLoop(true);
  frameStarted_ = std::chrono::steady_clock::now();
  waitedMs_ = 0;
  inFrame_ = true;

  IClock& clock = platform_->clock();
  clock.OnFrame();
  Time::Internal::BeginFrame(clock.Now());

  bool quit = false;
  Input::Internal::BeginFrame();
  platform_->PollEvents(quit);
  if (quit) quitRequested_ = true;
  AudioSystem::Internal::Update();
  // On the fixed clock a load waits to the next frame, as the sound loads do.
  render::FinishPictureLoads(platform_->headless());

  world.RunStart();
  while (Time::Internal::fixedTime() + Time::fixedDeltaTime() <= Time::time() + 1e-7) {
    Time::Internal::AdvanceFixed();
    world.RunFixedUpdate();
    Physics2D::Internal::Step();
    Tasks::RunPhase(Tasks::Phase::Fixed);
  }
  world.RunUpdate();
  Tasks::RunPhase(Tasks::Phase::Update);
  Tweens::Internal::Update();
  world.RunLateUpdate();
  platform_->Present();
  waitedMs_ = platform_->lastPresentWaitMs();
  Tasks::RunPhase(Tasks::Phase::EndOfFrame);
  world.FlushDestroyed();
  SceneManager::ProcessPending();
  world.FlushDestroyed();

  SceneManager::SetInLoop(false);
  lastFrameMs_ = FrameWorkMs();
  inFrame_ = false;
  if (config_.dev) LogFrame(lastFrameMs_);
  ++frames_;
  if (config_.maxFrames >= 0 && frames_ >= config_.maxFrames) quitRequested_ = true;
  frameEnded.Invoke();
}

void Engine::LogFrame(double ms) {
  const long long n = frames_ + 1;  // this frame, counted from 1
  char line[200];
  if (ms > kSlowFrameMs) {
    std::snprintf(line, sizeof line, "Slow frame %lld: %.1f ms (drawing %.1f ms)", n, ms, Renderer::lastFrameDrawMs());
    Log::Warning(line);
  }
  frameLog_.push_back(ms);
  if (static_cast<int>(frameLog_.size()) >= kFrameLogEvery) LogFrameSummary(n);
}

void Engine::LogFrameSummary(long long last) {
  if (frameLog_.empty()) return;
  std::vector<double> sorted = frameLog_;
  std::sort(sorted.begin(), sorted.end());
  char line[200];
  std::snprintf(line, sizeof line,
                "Frames %lld-%lld: median %.2f ms, slowest %.2f ms; last drawn frame %d draw calls, %lld pixels",
                last + 1 - static_cast<long long>(sorted.size()), last, sorted[sorted.size() / 2], sorted.back(),
                Renderer::lastFrameDrawCalls(), Renderer::lastFramePixels());
  Log::Info(line);
  frameLog_.clear();
}

long long Engine::Run() {
  long long start = frames_;
  while (!quitRequested_) {
    Step();
    if (!quitRequested_) platform_->WaitForNextFrame();
  }
  return frames_ - start;
}

void Engine::Quit() {
  if (gEngine) gEngine->quitRequested_ = true;
}

void Engine::Shutdown() {
  if (!initialized_) return;
  // The frames since the last summary, so a short run is summed up too.
  if (config_.dev) LogFrameSummary(frames_);
  World& world = World::Get();
  world.NotifyQuit();
  Tasks::Clear();
  Tweens::Internal::Clear();
  world.Clear();
  AudioSystem::Internal::Shutdown();
  render::CancelPictureLoads();
  Physics2D::Internal::Clear();
  Input::Internal::Reset();
  platform_->Shutdown();
  initialized_ = false;
}

}  // namespace nf
