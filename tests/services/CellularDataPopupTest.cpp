// The Wi-Fi question of pack downloads answers each asker exactly once.
#include <gtest/gtest.h>

#include "engine/ui/Selectable.h"
#include "services/AssetDeliveryDownload.h"
#include "services/CellularDataPopup.h"
#include "support/TestEngine.h"

namespace nf::test {
namespace {

class CellularDataPopupTest : public EngineTest {};

TEST_F(CellularDataPopupTest, EachQuestionGetsOneAnswer) {
  std::vector<int> answers;  // 10 + asker: 1 yes, 0 no
  CellularDataPopup::Ask([&](bool yes) { answers.push_back(10 + yes); });
  Step();
  auto* popup = CellularDataPopup::Current();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->isShow());
  // A second question replaces the first, which hears "no".
  CellularDataPopup::Ask([&](bool yes) { answers.push_back(20 + yes); });
  popup->btnYes->onClick.Invoke();
  popup->btnYes->onClick.Invoke();
  EXPECT_FALSE(popup->isShow());
  EXPECT_EQ(answers, (std::vector<int>{10, 21}));
  CellularDataPopup::Ask([&](bool yes) { answers.push_back(30 + yes); });
  popup->btnNo->onClick.Invoke();
  EXPECT_EQ(answers.back(), 30);
}

}  // namespace
}  // namespace nf::test
