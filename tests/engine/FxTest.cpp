/*
 * Steps a test engine through box contacts and particle bursts. The trigger tests build objects
 * with Make, move or switch them, and read what the listeners wrote with Take, which also empties
 * the log, so each expectation covers only what came since the last one. The particle tests set
 * the emitter's fields before Play and check it after frame counts worked out from 1/60 s a frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/Physics2D.h"
#include "support/TestEngine.h"

namespace nf {
namespace {

class FxTest : public test::EngineTest {};

using test::EngineTest;
using SharedLog = std::shared_ptr<std::vector<std::string>>;

// Records contacts as "<own object> enter|exit <other object>".
struct ContactLog : Component, ITriggerListener {
  SharedLog log;
  explicit ContactLog(SharedLog l) : log(std::move(l)) {}
  void OnTriggerEnter2D(BoxCollider2D& other) override {
    log->push_back(gameObject().name + " enter " + other.gameObject().name);
  }
  void OnTriggerExit2D(BoxCollider2D& other) override {
    log->push_back(gameObject().name + " exit " + other.gameObject().name);
  }
};

struct TriggerFixture : EngineTest {
  SharedLog log = std::make_shared<std::vector<std::string>>();
  SceneObject* Make(const char* name, Vec3 at, bool trigger) {
    SceneObject* o = SceneObject::Create(name);
    o->transform().localPosition = at;
    o->AddComponent<BoxCollider2D>()->isTrigger = trigger;
    o->AddComponent<ContactLog>(log);
    return o;
  }
  std::vector<std::string> Take() {
    auto out = *log;
    log->clear();
    return out;
  }
};

using Lines = std::vector<std::string>;

TEST_F(TriggerFixture, OverlapRaisesEnterOnceAndSeparationRaisesExit) {
  SceneObject* a = Make("a", {0, 0, 0}, true);
  Make("b", {3, 0, 0}, false);
  Step(3);
  EXPECT_TRUE(Take().empty());
  a->transform().localPosition = {2, 0.5f, 0};  // overlaps b's box by half a unit
  Step(3);
  EXPECT_EQ(Take(), (Lines{"a enter b", "b enter a"}));
  Step(10);
  EXPECT_TRUE(Take().empty());  // staying inside is not a new contact
  a->transform().localPosition = {-5, 0, 0};
  Step(3);
  EXPECT_EQ(Take(), (Lines{"a exit b", "b exit a"}));
  EXPECT_EQ(Physics2D::contactCount(), 0);
}

TEST_F(TriggerFixture, OnlyPairsWithATriggerOnDifferentObjectsMeet) {
  SceneObject* a = Make("a", {0, 0, 0}, false);
  Make("b", {0.5f, 0, 0}, false);                      // two solid boxes: no trigger contact
  // The two boxes of a overlap each other as well, but they share an object, so no line "a enter
  // a" appears.
  a->AddComponent<BoxCollider2D>()->isTrigger = true;  // a second box on a itself
  Step(3);
  EXPECT_EQ(Take(), (Lines{"a enter b", "b enter a"}));  // from a's trigger box only
}

TEST_F(TriggerFixture, BoxFollowsScaleAndOffset) {
  SceneObject* a = Make("a", {0, 0, 0}, true);
  Make("b", {4, 0, 0}, true);
  Step(2);
  EXPECT_TRUE(Take().empty());
  a->GetComponent<BoxCollider2D>()->offset = {1, 0};
  // The offset scales with the object: the centre moves to 1 * 3 = 3 and the width becomes 3. The
  // box now reaches past b's left edge at 3.5, and x 4.2 lies in both.
  a->transform().localScale = {3, 1, 1};  // box from 1.5 to 4.5 around x 3
  Step(2);
  EXPECT_EQ(Take().size(), 2u);
  EXPECT_TRUE(a->GetComponent<BoxCollider2D>()->OverlapPoint({4.4f, 0}));
  EXPECT_EQ(Physics2D::OverlapPointAll({4.2f, 0.1f}).size(), 2u);
}

TEST_F(TriggerFixture, DisablingOrDestroyingEndsTheContact) {
  SceneObject* a = Make("a", {0, 0, 0}, true);
  SceneObject* b = Make("b", {0.2f, 0, 0}, true);
  Step(3);
  Take();
  // No Step follows: switching the box off raises the exits inside the call itself. The enters
  // after switching it on are looked for only after more frames.
  a->GetComponent<BoxCollider2D>()->SetEnabled(false);
  EXPECT_EQ(Take(), (Lines{"a exit b", "b exit a"}));
  a->GetComponent<BoxCollider2D>()->SetEnabled(true);
  Step(3);
  EXPECT_EQ(Take(), (Lines{"a enter b", "b enter a"}));
  Object::Destroy(a);
  Step(3);
  EXPECT_EQ(Take(), (Lines{"b exit a"}));  // the dying object's listeners are already off
  Step(3);
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(Physics2D::contactCount(), 0);
  (void)b;
}

TEST_F(FxTest, ParticlesBurstAgeAndFadeOverTheirLife) {
  SceneObject* o = SceneObject::Create("fx");
  o->transform().localPosition = {2, 3, 0};
  auto* ps = o->AddComponent<ParticleSystem>();
  ps->burstCount = 12;
  ps->startLifetime = 0.5f;
  ps->velocityMin = {-1, 1};
  ps->velocityMax = {1, 2};
  ps->startColor = Color{1, 0, 0, 1};
  ps->seed = 7;
  ps->duration = 0.2f;
  // Play emits the burst itself, before any Step, so all 12 particles still sit at the object's
  // position.
  ps->Play();
  ASSERT_EQ(ps->particleCount(), 12);
  for (const Particle& p : ps->particles()) EXPECT_EQ(p.position, (Vec3{2, 3, 0}));
  // 15 frames are 0.25 s, so speeds of 1 to 2 have raised y by 0.25 to 0.5, and alpha has gone
  // from 1 to about 0.5.
  Step(15);  // half a life
  for (const Particle& p : ps->particles()) {
    EXPECT_GE(p.position.y, 3 + 0.25f * 1 - 1e-3f);
    EXPECT_LE(p.position.y, 3 + 0.25f * 2 + 1e-3f);
    EXPECT_NEAR(p.color.a, 0.5f, 0.05f);
    EXPECT_EQ(p.color.g, 0);
  }
  EXPECT_FALSE(ps->isPlaying());  // emission ended after 0.2 s; the particles live on
  EXPECT_TRUE(ps->IsAlive());
  // 35 frames in all, about 0.58 s, are past the lifetime of 0.5 s.
  Step(20);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->IsAlive());
}

TEST_F(FxTest, ParticleEmitterLoopsReburstAndRespectsTheCap) {
  auto* ps = SceneObject::Create("fx")->AddComponent<ParticleSystem>();
  ps->duration = 0.25f;
  ps->loop = true;
  ps->burstCount = 30;
  ps->startLifetime = 10;
  ps->maxParticles = 70;
  ps->Play();
  // A loop of 0.25 s lasts 15 frames, so 16 take in the second burst: 30 + 30 = 60. With a
  // lifetime of 10 s no particle dies during the test.
  Step(16);  // one loop passed: a second burst
  EXPECT_EQ(ps->particleCount(), 60);
  // The third burst would make 90; only 10 of its particles fit under the cap of 70.
  Step(16);
  EXPECT_EQ(ps->particleCount(), 70);  // capped
  // Stop(true) also removes the living particles at once, without a Step.
  ps->Stop(true);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->IsAlive());
}

}  // namespace
}  // namespace nf
