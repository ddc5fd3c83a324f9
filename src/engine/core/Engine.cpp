#include "engine/core/Engine.h"

#include <cctype>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Task.h"
#include "engine/core/World.h"
#include "engine/fx/Physics2D.h"
#include "engine/input/Input.h"
#include "engine/io/Files.h"
#include "engine/net/WebRequest.h"
#include "engine/tween/Tween.h"
#include "engine/platform/Platform.h"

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

bool Engine::Init() {
  if (initialized_) return true;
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

  IClock& clock = platform_->clock();
  clock.OnFrame();
  Time::Internal::BeginFrame(clock.Now());

  bool quit = false;
  Input::Internal::BeginFrame();
  platform_->PollEvents(quit);
  if (quit) quitRequested_ = true;
  AudioSystem::Internal::Update();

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
  Tasks::RunPhase(Tasks::Phase::EndOfFrame);
  world.FlushDestroyed();
  SceneManager::ProcessPending();
  world.FlushDestroyed();

  SceneManager::SetInLoop(false);
  ++frames_;
  if (config_.maxFrames >= 0 && frames_ >= config_.maxFrames) quitRequested_ = true;
  frameEnded.Invoke();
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
  World& world = World::Get();
  world.NotifyQuit();
  Tasks::Clear();
  Tweens::Internal::Clear();
  world.Clear();
  AudioSystem::Internal::Shutdown();
  Physics2D::Internal::Clear();
  Input::Internal::Reset();
  platform_->Shutdown();
  initialized_ = false;
}

}  // namespace nf
