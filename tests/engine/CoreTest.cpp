/*
 * Drives a test engine frame by frame with Step and checks which effects come inside a call and
 * which wait for a frame. Components write their callbacks into a shared log or counter, tasks
 * write through pointers to locals of the test body, and scenes and templates are built by
 * registered functions. An expectation before a Step pins immediate effects and one after it pins
 * deferred ones, so moving a Step changes what is tested.
 */
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"
#include "support/TestEngine.h"

namespace nf {
namespace {

class CoreTest : public test::EngineTest {};

using test::EngineTest;

// Records its callbacks so order can be checked.
// Writes into a log shared with the test, which the engine may outlive.
using SharedLog = std::shared_ptr<std::vector<std::string>>;
struct Recorder : Component {
  SharedLog log;
  explicit Recorder(SharedLog l) : log(std::move(l)) {}
  void Awake() override { log->push_back("Awake"); }
  void OnEnable() override { log->push_back("OnEnable"); }
  void Start() override { log->push_back("Start"); }
  void Update() override { log->push_back("Update"); }
  void LateUpdate() override { log->push_back("LateUpdate"); }
  void OnDisable() override { log->push_back("OnDisable"); }
  void OnDestroy() override { log->push_back("OnDestroy"); }
};

TEST_F(CoreTest, LifecycleRunsInDocumentedOrder) {
  auto logPtr = std::make_shared<std::vector<std::string>>();
  auto& log = *logPtr;
  SceneObject* o = SceneObject::Create("a");
  // The object is active, so Awake and OnEnable run inside AddComponent; Start waits for the first
  // Step.
  o->AddComponent<Recorder>(logPtr);
  EXPECT_EQ(log, (std::vector<std::string>{"Awake", "OnEnable"}));
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"Awake", "OnEnable", "Start", "Update", "LateUpdate"}));
  log.clear();
  o->SetActive(false);
  EXPECT_EQ(log, (std::vector<std::string>{"OnDisable"}));
  // A frame with the object inactive must add nothing: the next check finds no Update between
  // OnDisable and OnEnable.
  Step();
  o->SetActive(true);
  // Destroy leaves the log untouched until the frame runs. Afterwards only the last entry is
  // checked, leaving the frame's other callbacks open.
  Object::Destroy(o);
  EXPECT_EQ(log, (std::vector<std::string>{"OnDisable", "OnEnable"}));
  Step();
  EXPECT_EQ(log.back(), "OnDestroy");
}

TEST_F(CoreTest, InactiveObjectWakesOnActivation) {
  auto logPtr = std::make_shared<std::vector<std::string>>();
  auto& log = *logPtr;
  SceneObject* parent = SceneObject::Create("p");
  parent->SetActive(false);
  // The child is not switched off itself; its parent's state alone holds back Awake. Activating
  // the parent wakes it inside SetActive, without a Step.
  SceneObject* child = SceneObject::Create("c", parent);
  child->AddComponent<Recorder>(logPtr);
  Step();
  EXPECT_TRUE(log.empty());
  parent->SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"Awake", "OnEnable"}));
}

struct Counter : Component {
  int updates = 0;
  void Update() override { ++updates; }
};

// Destroys its target during Update; the target must still be safe to touch
// this frame and read as gone afterwards.
struct Killer : Component {
  Handle<SceneObject> target;
  bool sawAliveAfterDestroy = false;
  void Update() override {
    if (SceneObject* t = target.get()) {
      Object::Destroy(t);
      // Read in the same call as Destroy: the handle must still convert to true, and turn empty
      // only by the end of the Step.
      sawAliveAfterDestroy = static_cast<bool>(target);
    }
  }
};

TEST_F(CoreTest, DestroyDuringUpdateIsDeferredAndHandlesEmpty) {
  SceneObject* victim = SceneObject::Create("victim");
  auto* counter = victim->AddComponent<Counter>();
  Handle<Counter> counterHandle(counter);
  SceneObject* killerObj = SceneObject::Create("killer");
  auto* killer = killerObj->AddComponent<Killer>();
  killer->target = victim;
  Step();
  EXPECT_TRUE(killer->sawAliveAfterDestroy);
  EXPECT_FALSE(killer->target);
  EXPECT_FALSE(counterHandle);
  EXPECT_EQ(SceneObject::Find("victim"), nullptr);
  Step(3);  // nothing touches the freed object
}

TEST_F(CoreTest, TransformKeepsWorldOrLocalOnReparent) {
  SceneObject* a = SceneObject::Create("a");
  a->transform().localPosition = {10, 0};
  a->transform().localScale = {-2, 2, 1};
  SceneObject* b = SceneObject::Create("b");
  b->transform().localPosition = {1, 1};
  b->transform().SetParent(&a->transform(), true);
  EXPECT_NEAR(b->transform().position().x, 1, 1e-5);
  EXPECT_NEAR(b->transform().localPosition.x, 4.5f, 1e-5);  // (1 - 10) / -2
  SceneObject* c = SceneObject::Create("c");
  c->transform().localPosition = {1, 1};
  // Keeping the local value moves c in the world: 10 + 1 * -2 = 8. It joins a after b, hence
  // sibling index 1.
  c->transform().SetParent(&a->transform(), false);
  EXPECT_NEAR(c->transform().position().x, 8, 1e-5);
  EXPECT_EQ(a->transform().Find("c"), &c->transform());
  EXPECT_EQ(c->transform().GetSiblingIndex(), 1);
}

Task WaitScaled(double seconds, long long* resumedFrame) {
  co_await WaitForSeconds(seconds);
  *resumedFrame = Time::frameCount();
}

TEST_F(CoreTest, ScaledWaitIsDeterministic) {
  Time::SetTimeScale(2);
  long long frame = -1;
  auto* owner = SceneObject::Create("owner")->AddComponent<Counter>();
  owner->StartCoroutine(WaitScaled(1.5, &frame));
  // A frame is 1/60 s, so at scale 2 it adds 1/30 s and 1.5 s takes 45 frames. After 44 only about
  // 1.467 s have passed and frame still holds -1.
  Step(44);
  EXPECT_EQ(frame, -1);
  Step();
  EXPECT_EQ(frame, 45);
}

Task Inner(std::vector<int>* out) {
  out->push_back(2);
  co_await NextFrame();
  out->push_back(3);
}
Task Outer(std::vector<int>* out) {
  out->push_back(1);
  co_await Inner(out);
  out->push_back(4);
  // Cannot come true in this test, where out stops at four entries, so the task ends only through
  // its owner.
  co_await WaitUntil([out] { return out->size() >= 100; });
  out->push_back(5);
}

TEST_F(CoreTest, NestedTasksAndOwnerDeath) {
  std::vector<int> out;
  SceneObject* o = SceneObject::Create("o");
  auto* c = o->AddComponent<Counter>();
  auto h = c->StartCoroutine(Outer(&out));
  // Starting runs the task at once to its first wait, through the nested Inner. One Step later
  // Inner finishes and Outer goes on in the same frame, adding 3 and 4.
  EXPECT_EQ(out, (std::vector<int>{1, 2}));
  Step();
  EXPECT_EQ(out, (std::vector<int>{1, 2, 3, 4}));
  Object::Destroy(o);
  Step(2);
  EXPECT_TRUE(h->IsDone());
  EXPECT_EQ(Tasks::Running(), 0u);
}

Task StopsItself(TaskHandle* self, int* after) {
  // Lets Start return and fill the caller's handle first; until then *self is empty.
  co_await NextFrame();
  (*self)->Stop();
  ++*after;  // still runs to the next suspension point
  co_await NextFrame();
  ++*after;
}

TEST_F(CoreTest, TaskStoppingItselfIsSafe) {
  TaskHandle h;
  int after = 0;
  h = Tasks::Start(StopsItself(&h, &after));
  Step(3);
  EXPECT_EQ(after, 1);
  EXPECT_TRUE(h->IsDone());
}

TEST_F(CoreTest, AsyncSceneActivationHeldBack) {
  int built = 0;
  SceneManager::Register("First", [] { SceneObject::Create("first-obj"); });
  SceneManager::Register("Second", [&] {
    ++built;
    SceneObject::Create("second-obj");
  });
  SceneManager::LoadScene("First");
  SceneObject* keeper = SceneObject::Create("keeper");
  Object::DontDestroyOnLoad(keeper);
  auto op = SceneManager::LoadSceneAsync("Second");
  ASSERT_TRUE(op);
  op->allowSceneActivation = false;
  // With activation held back, ten frames leave progress at 0.9 and the builder uncalled; one Step
  // after the release completes the switch.
  Step(10);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(built, 0);
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "First");
  op->allowSceneActivation = true;
  Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(built, 1);
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "Second");
  EXPECT_EQ(SceneObject::Find("first-obj"), nullptr);
  EXPECT_NE(SceneObject::Find("second-obj"), nullptr);
  EXPECT_EQ(SceneObject::Find("keeper"), keeper);
}

TEST_F(CoreTest, UnknownSceneAndTemplateAreLoggedNotFatal) {
  EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
  EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
  EXPECT_EQ(Templates::Instantiate("maps/none"), nullptr);
  EXPECT_TRUE(Log::Contains("Nowhere", LogLevel::Error));
  EXPECT_TRUE(Log::Contains("maps/none", LogLevel::Error));
}

TEST_F(CoreTest, TemplateInstantiatesInactiveWithoutWaking) {
  auto logPtr = std::make_shared<std::vector<std::string>>();
  auto& log = *logPtr;
  // The builder captures logPtr by reference, so it may run only while this test body does; the
  // Recorder gets its own copy of the pointer.
  Templates::Register("notes/test", [&](SceneObject& root) { root.AddComponent<Recorder>(logPtr); });
  SceneObject* o = Templates::Instantiate("notes/test", nullptr, false);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->name, "test");
  EXPECT_TRUE(log.empty());
  o->SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"Awake", "OnEnable"}));
}

}  // namespace
}  // namespace nf
