// The update check asks the backend only while remote configuration allows
// backend calls, and once per started check.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "foundation/GameConst.h"
#include "services/FrcUpdt.h"
#include "support/TestEngine.h"

namespace nf::test {
namespace {

class FrcUpdtTest : public EngineTest {
 protected:
  void TearDown() override {
    FrcUpdt::requestConfig = nullptr;
    GameConst::ResetToDefaults();
    Templates::ClearRegistry();
    EngineTest::TearDown();
  }
};

TEST_F(FrcUpdtTest, AsksTheBackendOnlyWhenCallsAreOn) {
  struct Case {
    int callsOn;
    bool client;
    int asked;
    bool skippedLine;
  };
  for (const Case& c : {Case{0, true, 0, false}, Case{1, true, 1, false}, Case{2, true, 1, false},
                        Case{1, false, 0, true}}) {
    GameConst::BackendCallsOn = c.callsOn;
    int asked = 0;
    FrcUpdt::requestConfig = c.client ? std::function<void(FrcUpdt&)>([&](FrcUpdt&) { ++asked; }) : nullptr;
    Log::ClearCaptured();
    FrcUpdt::RegisterTemplate();
    SceneObject* o = Templates::Instantiate(FrcUpdt::kTemplate);
    ASSERT_NE(o, nullptr);
    ASSERT_NE(o->GetComponent<FrcUpdt>(), nullptr);
    Step(3);
    EXPECT_EQ(asked, c.asked) << c.callsOn << c.client;
    EXPECT_EQ(o->GetComponent<FrcUpdt>()->requested, c.asked > 0);
    EXPECT_EQ(Log::Contains("update check skipped"), c.skippedLine) << c.callsOn << c.client;
    Object::DestroyImmediate(o);
  }
}

}  // namespace
}  // namespace nf::test
