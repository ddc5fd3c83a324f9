/*
 * Drives the UI with scripted touches, keys and typed text, and checks what the elements report
 * back. A test builds a canvas, hangs elements on it, records callbacks through listeners and then
 * taps or drags at screen positions taken from the elements' own rectangles. Touches and hit tests
 * work in screen pixels while sizes and anchored positions are canvas units, so the canvas scale
 * lies between the two. Listeners write into locals of the test, which therefore have to outlive
 * the last gesture.
 */
#include "UiFixtures.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollRect.h"

namespace nf::test {
namespace {

class UiInputTest : public test::UiTest {};

// The empty result is answered first, because front() on an empty container is undefined.
std::string TopName(Vec2 p) {
  auto hits = Canvas::RaycastAll(p);
  return hits.empty() ? "" : hits.front()->gameObject().name;
}

TEST_F(UiInputTest, HitTestingFindsTheTopmostElementFirst) {
  // Created first but sorted above: the popup canvas wins where it covers.
  Canvas* popup = MakeCanvas(10, 0, "Popup");
  Canvas* main = MakeCanvas(0, 0, "Main");
  Box("back", &main->gameObject(), {0, 0}, {0, 0}, {400, 400});
  Image* front = Box("front", &main->gameObject(), {0, 0}, {100, 100}, {200, 200});
  Box("frontChild", &front->gameObject(), {0, 0}, {0, 0}, {50, 50});
  Box("dialog", &popup->gameObject(), {0, 0}, {250, 250}, {100, 100});
  Image* label = Box("label", &main->gameObject(), {0, 0}, {0, 350}, {50, 50});
  label->raycastTarget = false;

  // The points in the table are canvas units and RaycastAll takes screen pixels, so each point is
  // multiplied by this scale.
  const float s = main->ScaleFactor();
  struct Case {
    Vec2 canvasPoint;
    const char* want;
  } cases[] = {
      {{20, 20}, "back"},          // only the back
      {{150, 150}, "front"},       // the later sibling lies on top
      {{110, 110}, "frontChild"},  // children lie on their parent
      {{270, 270}, "dialog"},      // the higher canvas before everything
      {{10, 360}, "back"},         // a graphic that takes no touches is passed through
      {{500, 500}, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TopName(c.canvasPoint * s), c.want) << c.canvasPoint.x << "," << c.canvasPoint.y;

  // The order changes with the sorting order.
  popup->sortingOrder = -1;
  Step();
  // The point lies in both the dialog (250 to 350) and the front box (100 to 300). With the popup
  // at -1, below the main canvas at 0, the front box now wins.
  EXPECT_EQ(TopName(Vec2{270, 270} * s), "front");
  // Three elements cover (120, 120): frontChild (100 to 150), front (100 to 300) and back (0 to
  // 400). The list runs from top to bottom, so back comes last.
  auto all = Canvas::RaycastAll(Vec2{120, 120} * s);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[2]->gameObject().name, "back");
}

// Counts presses and clicks separately, as a press may end without a click. The listeners capture
// this object's address, so it must not move or go away while the button can still fire.
struct Clicks {
  int press = 0, click = 0;
  void Watch(Button* b) {
    b->onPress.AddListener([this] { ++press; });
    b->onClick.AddListener([this] { ++click; });
  }
};

// Puts a 300 x 100 button in the middle of its parent. At the fixture's 450-pixel width and a
// 640-unit canvas the scale is about 0.7, so it reaches only some 35 pixels above its centre, and
// a slide of 200 pixels is well clear of it.
Button* MakeButton(SceneObject* parent, const char* name = "button") {
  Image* img = UiTest::Cover(name, parent, {0.9f, 0.4f, 0.6f, 1});
  RectTransform& rt = img->rectTransform();
  // With both anchors on one point nothing is stretched, and sizeDelta is the size itself.
  rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
  rt.sizeDelta = {300, 100};
  return img->gameObject().AddComponent<Button>();
}

TEST_F(UiInputTest, ButtonClicksOnPressAndReleaseInside) {
  Canvas* canvas = MakeCanvas();
  Button* b = MakeButton(&canvas->gameObject());
  Clicks n;
  n.Watch(b);
  Vec2 c = Centre(*b);
  Tap(c);
  EXPECT_EQ(n.press, 1);
  EXPECT_EQ(n.click, 1);

  // Slid off before lifting: pressed, but no click.
  Gesture(c, {c + Vec2{0, 200}});
  // The press is counted when the finger goes down, wherever it lifts later.
  EXPECT_EQ(n.press, 2);
  EXPECT_EQ(n.click, 1);
  // Slid off and back on: a click.
  Gesture(c, {c + Vec2{0, 200}, c});
  EXPECT_EQ(n.click, 2);
  // Down outside, up inside: nothing.
  Gesture(c + Vec2{0, 200}, {c});
  EXPECT_EQ(n.press, 3);
  EXPECT_EQ(n.click, 2);

  b->interactable = false;
  Tap(c);
  EXPECT_EQ(n.press, 3);
  EXPECT_EQ(n.click, 2);
  // The button is switched back on first, so that only the group can be what stops the next tap.
  b->interactable = true;
  canvas->gameObject().AddComponent<CanvasGroup>()->interactable = false;
  Tap(c);
  EXPECT_EQ(n.click, 2) << "a group that is not interactable switches its buttons off";
}

TEST_F(UiInputTest, PressedButtonIsTintedUntilReleased) {
  Canvas* canvas = MakeCanvas();
  Button* b = MakeButton(&canvas->gameObject());
  Graphic* g = b->GetComponent<Graphic>();
  Vec2 c = Centre(*b);
  // Times in this script are frames: down at frame 0, up at frame 3. Two steps therefore look at
  // the button while it is held, and three more go past the release.
  ScriptedInput s(ScriptedInput::Timing::Frame);
  s.Down(0, 0, c).Up(3, 0, c);
  ScriptedInput::Play(std::move(s));
  Step(2);
  EXPECT_TRUE(b->isPressed());
  EXPECT_EQ(g->stateTint, b->colors.pressedColor);
  EXPECT_EQ(g->color, (Color{0.9f, 0.4f, 0.6f, 1})) << "the tint never overwrites the colour";
  Step(3);
  EXPECT_FALSE(b->isPressed());
  EXPECT_EQ(g->stateTint, b->colors.normalColor);
  b->interactable = false;
  Step();
  EXPECT_EQ(g->stateTint, b->colors.disabledColor);
}

TEST_F(UiInputTest, OverlaysBlockWhatLiesUnderThem) {
  struct Case {
    const char* name;
    // A plain function pointer, so the setups cannot capture anything and get all they change as
    // arguments.
    void (*setup)(Image& overlay, CanvasGroup& group);
    bool clickReaches;
  } cases[] = {
      {"opaque overlay", [](Image&, CanvasGroup&) {}, false},
      {"invisible overlay still blocks", [](Image& o, CanvasGroup&) { o.color.a = 0; }, false},
      {"group faded to 0 still blocks", [](Image&, CanvasGroup& g) { g.alpha = 0; }, false},
      {"group lets touches through", [](Image&, CanvasGroup& g) { g.blocksRaycasts = false; }, true},
      {"overlay takes no touches", [](Image& o, CanvasGroup&) { o.raycastTarget = false; }, true},
      {"overlay hidden", [](Image& o, CanvasGroup&) { o.gameObject().SetActive(false); }, true},
      {"overlay canvas off", [](Image&, CanvasGroup& g) { g.gameObject().GetComponent<Canvas>()->SetEnabled(false); },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas* canvas = MakeCanvas(0, 0, "Main");
    Button* b = MakeButton(&canvas->gameObject());
    // Sorting order 5 puts this canvas above the button's canvas at 0, whatever the order of
    // creation.
    Canvas* top = MakeCanvas(5, 0, "Overlay");
    auto* group = top->gameObject().AddComponent<CanvasGroup>();
    Image* overlay = Cover("dim", &top->gameObject(), {0, 0, 0, 0.5f});
    c.setup(*overlay, *group);
    Clicks n;
    n.Watch(b);
    Tap(Centre(*b));
    EXPECT_EQ(n.click, c.clickReaches ? 1 : 0);
    Object::Destroy(&canvas->gameObject());
    Object::Destroy(&top->gameObject());
    // A frame runs after the two Destroy calls so that this case's overlay cannot lie over the
    // next case's button. It also comes before the click counter goes out of scope.
    Step();
  }
}

TEST_F(UiInputTest, ClickListenersComeInTwoTiers) {
  Canvas* canvas = MakeCanvas();
  Button* b = MakeButton(&canvas->gameObject());
  std::vector<std::string> calls;
  b->onClick.persistent.Add([&] { calls.push_back("scene"); });
  b->onClick.AddListener([&] { calls.push_back("code"); });
  Tap(Centre(*b));
  EXPECT_EQ(calls, (std::vector<std::string>{"scene", "code"}));
  // Removes what AddListener added and leaves the persistent tier, which is also the tier called
  // first.
  b->onClick.RemoveAllListeners();
  calls.clear();
  Tap(Centre(*b));
  EXPECT_EQ(calls, (std::vector<std::string>{"scene"}));
}

TEST_F(UiInputTest, DraggingAScrollViewNeverClicksTheRowItStartedOn) {
  Canvas* canvas = MakeCanvas();
  SceneObject* view = CreateUiObject("view", &canvas->gameObject());
  RectOf(*view).Stretch();
  view->AddComponent<Image>()->color = {0.1f, 0.1f, 0.1f, 1};
  auto* scroll = view->AddComponent<ScrollRect>();
  SceneObject* content = CreateUiObject("content", view);
  RectTransform& crt = RectOf(*content);
  crt.anchorMin = {0, 1};
  crt.anchorMax = {1, 1};
  crt.pivot = {0.5f, 1};
  // Width 0 means as wide as the view, since the anchors stretch sideways. The height of 3000
  // exceeds the canvas height of about 1138 units, which leaves some 1862 units to scroll.
  crt.sizeDelta = {0, 3000};
  scroll->content.Reset(&crt);
  Button* row = MakeButton(content, "row");
  RectTransform& rrt = *row->GetComponent<RectTransform>();
  rrt.anchorMin = rrt.anchorMax = rrt.pivot = {0.5f, 1};
  rrt.anchoredPosition = {0, -100};
  Clicks n;
  n.Watch(row);
  std::vector<Vec2> moved;
  scroll->onValueChanged.AddListener([&](Vec2 v) { moved.push_back(v); });

  Vec2 c = Centre(*row);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
  // The press fires at once, before the touch has become a drag; the drag then takes the click
  // away. At a scale of about 0.7 the 90 pixels are 128 canvas units, so the bound of 80 below is
  // a loose one.
  Gesture(c, {c + Vec2{0, 30}, c + Vec2{0, 60}, c + Vec2{0, 90}});
  EXPECT_EQ(n.press, 1);
  EXPECT_EQ(n.click, 0);
  EXPECT_FALSE(moved.empty());
  EXPECT_LT(scroll->verticalNormalizedPosition(), 1);
  EXPECT_GT(crt.anchoredPosition.y, 80) << "the content followed the finger up (in canvas units)";

  // Dragging down past the top stops at the edge.
  Gesture(Centre(*row), {Centre(*row) - Vec2{0, 400}, Centre(*row) - Vec2{0, 800}});
  // Gives the content time to settle before its resting place is read.
  Step(30);
  EXPECT_NEAR(crt.anchoredPosition.y, 0, 1e-3f);
  // A short wobble under the threshold is still a click.
  Gesture(Centre(*row), {Centre(*row) + Vec2{3, 2}});
  // The two drags before gave no click, so this is the first. The wobble is under 4 pixels long.
  // The row's centre is asked for again at each gesture because scrolling moves the row.
  EXPECT_EQ(n.click, 1);

  scroll->SetVerticalNormalizedPosition(0);
  Rect cs = crt.ScreenRect(), vs = RectOf(*view).ScreenRect();
  EXPECT_NEAR(cs.y, vs.y, 0.5f) << "position 0 shows the bottom of the content";
}

TEST_F(UiInputTest, ToggleSliderAndInputFieldRespondToTouches) {
  Canvas* canvas = MakeCanvas();
  SceneObject* root = &canvas->gameObject();

  Image* tbox = Box("toggle", root, {0.5f, 1}, {0, -100}, {100, 100});
  auto* toggle = tbox->gameObject().AddComponent<Toggle>();
  Image* check = Box("check", &tbox->gameObject(), {0.5f, 0.5f}, {}, {60, 60});
  // The mark covers the middle of the box, where the taps land, so it must let them through to the
  // toggle.
  check->raycastTarget = false;
  toggle->graphic.Reset(check);
  std::vector<bool> toggled;
  toggle->onValueChanged.AddListener([&](bool on) { toggled.push_back(on); });
  Step();
  EXPECT_FALSE(check->enabled());
  Tap(Centre(*toggle));
  Tap(Centre(*toggle));
  EXPECT_EQ(toggled, (std::vector<bool>{true, false}));
  // Changes the state and shows the mark without calling the listeners, so the list keeps its two
  // entries.
  toggle->SetIsOnWithoutNotify(true);
  EXPECT_TRUE(check->enabled());
  EXPECT_EQ(toggled.size(), 2u);

  Image* track = Box("slider", root, {0.5f, 0.5f}, {}, {400, 40});
  auto* slider = track->gameObject().AddComponent<Slider>();
  slider->maxValue = 10;
  SceneObject* fill = CreateUiObject("fill", &track->gameObject());
  RectOf(*fill).Stretch();
  slider->fillRect.Reset(&RectOf(*fill));
  std::vector<float> values;
  slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
  Rect r = track->rectTransform().ScreenRect();
  // Three quarters along the track with a maximum of 10 gives 7.5.
  Tap({r.x + r.width * 0.75f, r.y + r.height / 2});
  ASSERT_FALSE(values.empty());
  EXPECT_NEAR(slider->value(), 7.5f, 0.1f);
  EXPECT_NEAR(RectOf(*fill).anchorMax.x, 0.75f, 0.01f) << "the fill follows the value";
  slider->wholeNumbers = true;
  Gesture({r.x + r.width * 0.5f, r.y + 5}, {{r.x + r.width * 0.33f, r.y + 5}, {r.x - 100, r.y + 5}});
  EXPECT_EQ(slider->value(), 0) << "dragged past the start: the minimum";
  // Comparisons with NaN are false, so clamping by comparison alone would let it through as the
  // value.
  slider->SetValue(std::nanf(""));
  EXPECT_EQ(slider->value(), 0);
  slider->SetValue(42);
  EXPECT_EQ(slider->value(), 10);

  Image* fieldBox = Box("field", root, {0.5f, 0}, {0, 100}, {400, 60});
  auto* field = fieldBox->gameObject().AddComponent<InputField>();
  Text* shown = CreateUiObject("text", &fieldBox->gameObject())->AddComponent<Text>();
  field->textComponent.Reset(shown);
  field->characterLimit = 10;
  std::vector<std::string> changes, ended;
  field->onValueChanged.AddListener([&](const std::string& t) { changes.push_back(t); });
  field->onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });
  // If this text were kept for later, it would turn up in the field after the tap below.
  TextInput::Internal::Typed("ignored");  // nothing is focused
  Tap(Centre(*field));
  ASSERT_TRUE(field->isFocused());
  EXPECT_TRUE(TextInput::active());
  // The line break does not reach the text and does not end the edit: the backspace below still
  // works, and only one end is recorded at the last check.
  TextInput::Internal::Typed("Xin chào\n");
  Step();
  EXPECT_EQ(field->text(), "Xin chào");
  EXPECT_EQ(shown->text, "Xin chào");
  ScriptedInput keys(ScriptedInput::Timing::Frame);
  keys.KeyDown(0, KeyCode::Backspace).KeyUp(1, KeyCode::Backspace);
  ScriptedInput::Play(std::move(keys));
  Step(2);
  EXPECT_EQ(field->text(), "Xin chà") << "one letter goes, not one byte of it";
  // Seven letters are left in the field, so three of these fit. The limit counts letters, as the
  // ten that remain take more than ten bytes in UTF-8.
  TextInput::Internal::Typed("ữngườiơi");
  Step();
  EXPECT_EQ(field->text(), "Xin chàững") << "cut at the limit of 10 letters";
  Tap({5, 5});  // elsewhere: the field loses the focus
  EXPECT_FALSE(field->isFocused());
  EXPECT_FALSE(TextInput::active());
  // The end is reported once, when the focus goes, and carries the text as cut to the limit.
  EXPECT_EQ(ended, (std::vector<std::string>{"Xin chàững"}));
  EXPECT_EQ(changes.back(), "Xin chàững");
}

}  // namespace
}  // namespace nf::test
