// The word mini-game: the weighted word table, the slots and buttons a word
// sets up, tapping letters, and the end of a game (complete, wrong, timed out).
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/TextGameController.h"
#include "support/TestEngine.h"
#include "ui/TimeCountDown.h"

namespace nf {
namespace {

// Builds a six-slot game by hand and records its callbacks as letters in `events`, so one string
// shows both which callbacks ran and in what order: T a right letter, W a wrong one, C complete, O
// out of time, X closed.
class TextGameTest : public test::EngineTest {
 protected:
  static constexpr int kSlots = 6;
  void SetUp() override {
    EngineTest::SetUp();
    SceneObject* root = SceneObject::Create("textGame");
    game = root->AddComponent<TextGameController>();
    panel = SceneObject::Create("panel", root);
    game->timeCountDown = SceneObject::Create("countDown", root)->AddComponent<TimeCountDown>();
    for (int i = 0; i < kSlots; ++i) {
      SceneObject* slot = SceneObject::Create("slot" + std::to_string(i), panel);
      // The width of 50 differs from the 40 that a letter's frame gives at this height, so a test
      // can see that the slot was resized.
      slot->AddComponent<RectTransform>()->sizeDelta = {50, 80};
      game->missingTextList.emplace_back(slot->AddComponent<ImageAnimate>());
      // The cover must stay the slot's first child, because the tests look it up with GetChild(0).
      SceneObject::Create("cover", slot);
      SceneObject* button = SceneObject::Create("button" + std::to_string(i), panel);
      game->textList.emplace_back(button->AddComponent<Text>());
      button->AddComponent<OnTapSprite>();
    }
    auto tex = Texture::Generate(8, 8, [](int, int) { return Color::white(); });
    // Names are a letter's key, an underscore and a frame number. A has two frames, to show that a
    // slot gets all of them, and the question mark goes by the key 1QUESTION.
    for (const char* name : {"A_0", "A_1", "B_0", "1QUESTION_0", "C_0", "D_0", "E_0", "H_0", "L_0", "O_0"}) {
      auto s = Sprite::Create(tex, {0, 0, 40, 80});
      s->name = name;
      game->missingAlphaBet.push_back(s);
    }
    game->onTrueText.Add([this] { events += "T"; });
    game->onWrongText.Add([this] { events += "W"; });
    game->onCompleteText.Add([this] { events += "C"; });
    game->onOutOfTime.Add([this] { events += "O"; });
    game->onClose.Add([this] { events += "X"; });
    Step();
  }
  // Replaces the whole table with one row of weight 1, so a single word is certain to be drawn as
  // long as `time` is within the limit given to Play.
  void Words(std::vector<std::string> words, float time = 10) { game->dataConfig = {{time, 1, std::move(words)}}; }
  OnTapSprite& ButtonShowing(char letter) {
    for (auto& b : game->textList)
      if (b && b->gameObject().activeSelf() && b->text == std::string(1, letter))
        return *b->GetComponent<OnTapSprite>();
    // ADD_FAILURE does not leave the function and a reference must be returned, so the first
    // button serves as a fallback.
    ADD_FAILURE() << "no button shows " << letter;
    return *game->textList[0]->GetComponent<OnTapSprite>();
  }
  int Shown(const std::vector<Handle<ImageAnimate>>& list) {
    int n = 0;
    for (auto& s : list) n += s && s->gameObject().activeSelf();
    return n;
  }
  int ShownButtons() {
    int n = 0;
    for (auto& b : game->textList) n += b && b->gameObject().activeSelf();
    return n;
  }

  TextGameController* game = nullptr;
  SceneObject* panel = nullptr;
  std::string events;
};

// A limit of 7 rules out the ten-second row whatever its weight; a limit of 10 lets both rows in.
TEST_F(TextGameTest, TheTableIsDrawnByWeightAmongRowsThatFitTheLimit) {
  game->dataConfig = {{5, 1, {"SHORT"}}, {10, 3, {"LONGER"}}};
  for (int seed = 0; seed < 50; ++seed) {
    Random::Seed(static_cast<std::uint64_t>(seed));
    EXPECT_EQ(game->RandomText(7), "SHORT");
    EXPECT_EQ(game->timeLimit, 5);
  }
  int longer = 0;
  for (int seed = 0; seed < 400; ++seed) {
    Random::Seed(static_cast<std::uint64_t>(seed));
    longer += game->RandomText(10) == "LONGER";
  }
  // Weights 1 and 3 give LONGER 3 draws in 4. Over 400 draws the standard deviation is about
  // 0.022, so 0.08 leaves more than three of them, and the fixed seeds make the result repeatable.
  EXPECT_NEAR(longer / 400.0, 0.75, 0.08);
  // The four ways to have nothing to draw: an empty table, a row of 5 seconds over a limit of 4, a
  // weight of 0, and a row without words.
  struct Case {
    std::vector<TextGameTextList> table;
    float limit;
  } fallbacks[] = {{{}, 10}, {{{5, 1, {"SHORT"}}}, 4}, {{{5, 0, {"ZERO"}}}, 10}, {{{5, 1, {}}}, 10}};
  for (const Case& c : fallbacks) {
    game->dataConfig = c.table;
    EXPECT_EQ(game->RandomText(c.limit), TextGameController::kFallbackWord);
    EXPECT_EQ(game->timeLimit, TextGameController::kFallbackTime);
  }
}

TEST_F(TextGameTest, AWordSetsUpItsSlotsAndShuffledButtons) {
  // The space is dropped before play, and a word longer than the six slots is cut to its first six
  // letters.
  struct Case {
    std::string word;
    std::string played;
  } cases[] = {{"AB BA", "ABBA"}, {"HELLO", "HELLO"}, {"A?", "A?"}, {"ABCDEABC", "ABCDEA"}};
  for (const Case& c : cases) {
    Words({c.word});
    game->Play(10);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(game->currentText, c.played) << c.word;
    EXPECT_EQ(Shown(game->missingTextList), static_cast<int>(c.played.size())) << c.word;
    EXPECT_EQ(ShownButtons(), static_cast<int>(c.played.size())) << c.word;
    std::string onButtons;
    for (size_t i = 0; i < c.played.size(); ++i) onButtons += game->textList[i]->text;
    // The buttons are shuffled, so both strings are sorted to compare the letters and their
    // repeats without the order.
    std::string a = onButtons, b = c.played;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b) << "the buttons hold the word's letters";
    for (size_t i = 0; i < c.played.size(); ++i) {
      ImageAnimate* slot = game->missingTextList[i].get();
      ASSERT_FALSE(slot->spriteList.empty()) << c.word << " slot " << i;
      std::string key = c.played[i] == '?' ? "1QUESTION" : std::string(1, c.played[i]);
      // rfind with position 0 can match only at the start, which makes this a prefix test.
      for (const auto& s : slot->spriteList) EXPECT_EQ(s->name.rfind(key, 0), 0u);
      EXPECT_FLOAT_EQ(slot->GetComponent<RectTransform>()->sizeDelta.x,
                      40);  // 40 wide x 80 high frames in 80-high slots
      EXPECT_TRUE(slot->transform().GetChild(0)->gameObject().activeSelf()) << "covered";
    }
  }
  // The last word played starts with A, whose frames are A_0 and A_1.
  EXPECT_EQ(game->missingTextList[0]->spriteList.size(), 2u) << "every frame of the letter";
}

TEST_F(TextGameTest, TappingTheLettersInOrderCompletesTheWordAfterClosing) {
  Words({"ABCDEABC"});  // cut to the six slots: ABCDEA
  game->Play(10);
  for (char letter : std::string("ABCDEA")) game->OnTapSpriteDown(ButtonShowing(letter));
  // X comes before C: the panel is closed by the time completion is reported, so a handler of
  // onCompleteText finds the game shut.
  EXPECT_EQ(events, "TTTTTTXC");
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(game->isOpen());
  for (auto& slot : game->missingTextList) EXPECT_FALSE(slot->transform().GetChild(0)->gameObject().activeSelf());
}

TEST_F(TextGameTest, OneWrongLetterEndsTheGame) {
  Words({"AB"});
  game->Play(10);
  // B is in the word but is not its first letter, so the order counts and not just the letter.
  game->OnTapSpriteDown(ButtonShowing('B'));
  EXPECT_EQ(events, "WX");
  EXPECT_FALSE(panel->activeSelf());
}

TEST_F(TextGameTest, TheCountDownEndsAnOpenGameButNeverOneThatClosed) {
  Words({"AB"}, 2);
  game->Play(10);
  // Three seconds of frames outlast the row's limit of 2; the 10 given to Play only chooses among
  // rows.
  Step(60 * 3);
  EXPECT_EQ(events, "OX");
  EXPECT_FALSE(panel->activeSelf());

  // The same components play a second game, and closing it must stop the countdown, or an O would
  // follow here.
  events.clear();
  game->Play(10);
  game->OnTapSpriteDown(ButtonShowing('A'));
  game->OnTapSpriteDown(ButtonShowing('B'));
  EXPECT_EQ(events, "TTXC");
  Step(60 * 3);
  EXPECT_EQ(events, "TTXC") << "no out-of-time after the game closed";
}

TEST_F(TextGameTest, TheInstanceIsClearedWithItsObject) {
  EXPECT_EQ(TextGameController::ins, game);
  // The object is gone after the next step, and the static pointer must not outlive it.
  Object::Destroy(&game->gameObject());
  Step();
  EXPECT_EQ(TextGameController::ins, nullptr);
}

}  // namespace
}  // namespace nf
