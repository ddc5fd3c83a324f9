#include <map>
#include <set>

#include "UiFixtures.h"
#include "engine/core/Scene.h"
#include "engine/ui/ScrollRect.h"

namespace nf::test {
namespace {

// A row that remembers what it was bound to.
class Row : public ListCell {
 public:
  int boundTo = -1;
  int refreshed = 0;
  void RefreshCellView() override { ++refreshed; }
};

// Rows of fixed height, except an optional short one.
class Rows : public IVirtualListSource {
 public:
  int count = 1000;
  float height = 100;
  int shortRow = -1;
  int asked = 0;
  int GetNumberOfCells(VirtualList&) override { return count; }
  float GetCellViewSize(VirtualList&, int i) override { return i == shortRow ? 120 : height; }
  ListCell* GetCellView(VirtualList& list, int i) override {
    ++asked;
    auto* row = static_cast<Row*>(list.GetCellView("Test/row"));
    row->boundTo = i;
    return row;
  }
};

class UiListTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Templates::Register("Test/row", [](SceneObject& root) {
      root.AddComponent<RectTransform>();
      root.AddComponent<Image>()->color = {0.3f, 0.3f, 0.5f, 1};
      root.AddComponent<Row>();
    });
    // A canvas at one pixel a unit, and a 450-unit high window onto the list.
    Canvas* canvas = MakeCanvas();
    canvas->GetComponent<CanvasScaler>()->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    SceneObject* view = CreateUiObject("list", &canvas->gameObject());
    RectTransform& vrt = RectOf(*view);
    vrt.anchorMin = vrt.anchorMax = vrt.pivot = {0, 0};
    vrt.anchoredPosition = {0, 100};
    vrt.sizeDelta = {450, 450};
    view->AddComponent<Image>()->color = {0.1f, 0.1f, 0.1f, 1};
    view->AddComponent<RectMask2D>();
    scroll = view->AddComponent<ScrollRect>();
    SceneObject* content = CreateUiObject("content", view);
    scroll->content.Reset(&RectOf(*content));
    list = view->AddComponent<VirtualList>();
    list->SetDataSource(&rows);
  }

  // Every row object in use shows its own row at its own place.
  void ExpectRowsInPlace() {
    Rect view = scroll->viewRect().ScreenRect();
    for (int i = list->startCellViewIndex(); i <= list->endCellViewIndex(); ++i) {
      auto* row = static_cast<Row*>(list->GetCellViewAtDataIndex(i));
      ASSERT_NE(row, nullptr) << i;
      EXPECT_EQ(row->boundTo, i);
      EXPECT_EQ(row->dataIndex, i);
      Rect r = RectOf(row->gameObject()).ScreenRect();
      float wantTop = view.y + view.height + list->ScrollPosition() - list->GetScrollPositionForDataIndex(i);
      EXPECT_NEAR(r.y + r.height, wantTop, 0.5f) << "row " << i;
      EXPECT_NEAR(r.width, view.width, 0.5f);
    }
  }

  Rows rows;
  ScrollRect* scroll = nullptr;
  VirtualList* list = nullptr;
};

TEST_F(UiListTest, ThousandRowsKeepOnlyTheVisibleRowsAndOneMore) {
  list->ReloadData();
  // 450 units of 100-unit rows: at most 5 in view, and one partly in view.
  EXPECT_EQ(list->startCellViewIndex(), 0);
  EXPECT_EQ(list->endCellViewIndex(), 4);
  EXPECT_LE(list->activeCellCount(), 6);
  ExpectRowsInPlace();
  EXPECT_NEAR(list->ScrollSize(), 1000 * 100 - 450, 1e-2f);

  // Scroll through the whole list in uneven steps: no more objects are ever made.
  for (float pos = 0; pos <= list->ScrollSize(); pos += 137) {
    list->SetScrollPosition(pos);
    EXPECT_LE(list->activeCellCount(), 6) << pos;
    EXPECT_LE(list->createdCellCount(), 6) << pos;
  }
  ExpectRowsInPlace();
  EXPECT_LE(list->activeCellCount() + list->pooledCellCount(), 6);

  list->JumpToDataIndex(500);
  EXPECT_EQ(list->startCellViewIndex(), 500);
  EXPECT_NEAR(list->ScrollPosition(), 500 * 100, 1e-2f);
  ExpectRowsInPlace();
  list->JumpToDataIndex(500, 0.5f);  // the row's top at the middle of the view
  EXPECT_NEAR(list->ScrollPosition(), 500 * 100 - 225, 1e-2f);
  list->JumpToDataIndex(999);  // the end cannot come to the top: clamped
  EXPECT_NEAR(list->ScrollPosition(), list->ScrollSize(), 1e-2f);
  EXPECT_EQ(list->endCellViewIndex(), 999);
  EXPECT_NEAR(list->NormalizedScrollPosition(), 1, 1e-5f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4f) << "the scroll view counts from the bottom";
  list->JumpToDataIndex(-5);
  EXPECT_EQ(list->startCellViewIndex(), 0);
  ExpectRowsInPlace();
  EXPECT_LE(list->createdCellCount(), 6);
}

TEST_F(UiListTest, RowsOfDifferentHeightsAndSpacing) {
  rows.count = 6;
  rows.height = 400;
  rows.shortRow = 2;
  list->spacing = 10;
  list->paddingTop = 5;
  list->ReloadData();
  struct Case {
    int index;
    float start;
  } cases[] = {{0, 5}, {1, 415}, {2, 825}, {3, 955}, {4, 1365}};
  for (const Case& c : cases) EXPECT_NEAR(list->GetScrollPositionForDataIndex(c.index), c.start, 1e-3f) << c.index;
  list->JumpToDataIndex(3);  // the gap before the row stays in view
  EXPECT_NEAR(list->ScrollPosition(), 945, 1e-3f);
  EXPECT_EQ(list->startCellViewIndex(), 3);
  ExpectRowsInPlace();
  list->JumpToDataIndex(3, 0, 0, false);
  EXPECT_NEAR(list->ScrollPosition(), 955, 1e-3f);
  list->JumpToDataIndex(2, 0, 0.5f, false);  // half-way down the short row
  EXPECT_NEAR(list->ScrollPosition(), 885, 1e-3f);
  EXPECT_EQ(list->startCellViewIndex(), 2);
  EXPECT_EQ(list->endCellViewIndex(), 3) << "885..1335 reaches into row 3 only";
  ExpectRowsInPlace();
}

TEST_F(UiListTest, ReloadRecyclesAndRefreshRebinds) {
  list->ReloadData();
  int made = list->createdCellCount();
  rows.count = 2;
  list->ReloadData();
  EXPECT_EQ(list->activeCellCount(), 2);
  EXPECT_EQ(list->createdCellCount(), made) << "rows come back from the pool";
  EXPECT_EQ(list->ScrollSize(), 0);
  ExpectRowsInPlace();
  list->RefreshActiveCellViews();
  EXPECT_EQ(static_cast<Row*>(list->GetCellViewAtDataIndex(1))->refreshed, 1);
  rows.count = 0;
  list->ReloadData();
  EXPECT_EQ(list->activeCellCount(), 0);
  EXPECT_EQ(list->startCellViewIndex(), -1);
  list->JumpToDataIndex(3);  // nothing to jump to, and no fault
  rows.count = 1000;
  list->ReloadData(1);
  EXPECT_EQ(list->endCellViewIndex(), 999);
}

TEST_F(UiListTest, DraggingScrollsTheRows) {
  list->ReloadData();
  std::vector<float> seen;
  list->scrolled.AddListener([&](float p) { seen.push_back(p); });
  Rect v = scroll->viewRect().ScreenRect();
  Vec2 from{v.x + 200, v.y + 100};
  Gesture(from, {from + Vec2{0, 100}, from + Vec2{0, 250}, from + Vec2{0, 300}});
  EXPECT_GT(list->ScrollPosition(), 250);
  float atRelease = list->ScrollPosition();
  Step(240);  // coasting with inertia, then at rest
  EXPECT_GE(list->ScrollPosition(), atRelease);
  EXPECT_EQ(scroll->velocity(), Vec2{});
  EXPECT_FALSE(seen.empty());
  EXPECT_GE(list->startCellViewIndex(), 2);
  ExpectRowsInPlace();
  EXPECT_LE(list->activeCellCount(), 6);
}

// The mouse wheel over the list scrolls it: down moves on, up comes back,
// never past the start; over something else, or with a cover over the list,
// the wheel leaves the list alone.
TEST_F(UiListTest, MouseWheelOverTheListScrollsIt) {
  list->ReloadData();
  Step();
  Vec2 over = Centre(*scroll);
  auto wheel = [this](Vec2 at, float notches) {
    ScriptedInput s(ScriptedInput::Timing::Frame);
    s.Wheel(0, at, {0, notches});
    ScriptedInput::Play(std::move(s));
    Step(2);
  };
  wheel(over, -3);
  float down = list->ScrollPosition();
  EXPECT_NEAR(down, 3 * 450 * scroll->wheelStep, 1) << "three notches down";
  wheel(over, 1);
  EXPECT_NEAR(list->ScrollPosition(), down - 450 * scroll->wheelStep, 1);
  wheel(over, 10);
  EXPECT_EQ(list->ScrollPosition(), 0) << "kept at the start";
  ExpectRowsInPlace();

  wheel({over.x, 20}, -3);  // below the list
  EXPECT_EQ(list->ScrollPosition(), 0);
  Image* cover = Cover("popup", &scroll->gameObject().transform().parent()->gameObject());
  wheel(over, -3);
  EXPECT_EQ(list->ScrollPosition(), 0) << "a cover over the list takes the wheel";
  cover->gameObject().SetActive(false);
  wheel(over, -1);
  EXPECT_GT(list->ScrollPosition(), 0);
}

// A sideways row (the selectors' cells) takes the plain wheel too: down
// moves on to the right, up back to the left.
TEST_F(UiTest, MouseWheelOverASidewaysRowScrollsItAcross) {
  Canvas* canvas = MakeCanvas();
  canvas->GetComponent<CanvasScaler>()->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
  Image* view = Box("row", &canvas->gameObject(), {0, 0}, {0, 100}, {400, 150}, {0.1f, 0.1f, 0.1f, 1});
  view->gameObject().AddComponent<RectMask2D>();
  auto* sr = view->gameObject().AddComponent<ScrollRect>();
  sr->horizontal = true;
  sr->vertical = false;
  Image* content = Box("cells", &view->gameObject(), {0, 0}, {0, 0}, {1600, 150});
  sr->content.Reset(&content->rectTransform());
  Step();
  auto wheel = [&](float notches) {
    ScriptedInput s(ScriptedInput::Timing::Frame);
    s.Wheel(0, Centre(*view), {0, notches});
    ScriptedInput::Play(std::move(s));
    Step(2);
  };
  wheel(-2);
  EXPECT_NEAR(content->rectTransform().ScreenRect().x, -2 * 400 * sr->wheelStep, 1);
  wheel(1);
  EXPECT_NEAR(content->rectTransform().ScreenRect().x, -400 * sr->wheelStep, 1);
}

TEST_F(UiListTest, ASourceThatIsDestroyedIsNoLongerAsked) {
  // The source as a component of a scene object.
  struct SourceComponent : Component, Rows {};
  auto* src = SceneObject::Create("src")->AddComponent<SourceComponent>();
  src->count = 50;
  list->SetDataSource(src);
  list->ReloadData();
  EXPECT_GT(src->asked, 0);
  Object::Destroy(&src->gameObject());
  Step();
  list->ReloadData();
  EXPECT_EQ(list->dataSource(), nullptr);
  EXPECT_EQ(list->activeCellCount(), 0);
}

}  // namespace
}  // namespace nf::test
