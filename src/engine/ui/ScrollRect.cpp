/*
 * Scrolls content inside a viewport, and builds on that a list which holds row objects just for
 * the rows in view. Drags, wheel steps, coasting and normalised positions end in MoveContentBy,
 * which corrects the content at the edges and raises onValueChanged. The list listens to that
 * event and recomputes its visible rows from the content's position. Row starts and sizes come
 * from Layout, so it has to run, through ReloadData, before rows can appear.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace nf {
namespace {

float Top(const Rect& r) { return r.y + r.height; }
float Right(const Rect& r) { return r.x + r.width; }

}  // namespace

// ---------------------------------------------------------------------------
RectTransform& ScrollRect::viewRect() const {
  if (RectTransform* v = viewport.get()) return *v;
  return RectOf(gameObject());
}

// Screen pixels per unit of the space the content's anchoredPosition is measured in, which is its
// parent's. A scale of 0 becomes 1 because callers divide by it.
Vec2 ScrollRect::Scale() const {
  RectTransform* c = content.get();
  RectTransform* p = c ? c->parentRect() : nullptr;
  Vec2 s = p ? p->ComputeFrame().scale : Vec2{1, 1};
  if (s.x == 0) s.x = 1;
  if (s.y == 0) s.y = 1;
  return s;
}

float ScrollRect::horizontalNormalizedPosition() const {
  RectTransform* c = content.get();
  if (!c) return 0;
  Rect cs = c->ScreenRect(), vs = viewRect().ScreenRect();
  // Content that fits leaves no distance to divide by, so the answer is one end or the other.
  if (cs.width <= vs.width) return vs.x > cs.x ? 1.0f : 0.0f;
  // Content 1000 wide in a view of 400 has 600 to travel; with its left edge 150 left of the
  // view's, the position is 0.25.
  return (vs.x - cs.x) / (cs.width - vs.width);
}

float ScrollRect::verticalNormalizedPosition() const {
  RectTransform* c = content.get();
  if (!c) return 0;
  Rect cs = c->ScreenRect(), vs = viewRect().ScreenRect();
  if (cs.height <= vs.height) return vs.y > cs.y ? 1.0f : 0.0f;
  return (vs.y - cs.y) / (cs.height - vs.height);
}

void ScrollRect::SetNormalizedPosition(Vec2 v) {
  SetHorizontalNormalizedPosition(v.x);
  SetVerticalNormalizedPosition(v.y);
}

void ScrollRect::SetHorizontalNormalizedPosition(float v) {
  RectTransform* c = content.get();
  // A NaN written into anchoredPosition would survive every later addition, so it is dropped here.
  if (!c || std::isnan(v)) return;
  Rect cs = c->ScreenRect(), vs = viewRect().ScreenRect();
  // The inverse of the getter: 0.25 with 600 to travel puts the content's left edge 150 left of
  // the view's.
  float want = vs.x - Clamp01(v) * (cs.width - vs.width);
  bool was = horizontal;
  horizontal = true;  // a set position moves even an axis drags cannot
  MoveContentBy({want - cs.x, 0});
  horizontal = was;
}

void ScrollRect::SetVerticalNormalizedPosition(float v) {
  RectTransform* c = content.get();
  if (!c || std::isnan(v)) return;
  Rect cs = c->ScreenRect(), vs = viewRect().ScreenRect();
  // For content shorter than the view this target has no effect, as MoveContentBy aligns the tops
  // again.
  float want = vs.y - Clamp01(v) * (cs.height - vs.height);
  bool was = vertical;
  vertical = true;
  MoveContentBy({0, want - cs.y});
  vertical = was;
}

// Moves first, then measures the result on screen and adds a correction. Both the offset and the
// correction are in pixels and are divided by the scale before they reach anchoredPosition.
void ScrollRect::MoveContentBy(Vec2 d) {
  RectTransform* c = content.get();
  if (!c) return;
  Vec2 s = Scale();
  Vec2 before = c->anchoredPosition;
  if (horizontal) c->anchoredPosition.x += d.x / s.x;
  if (vertical) c->anchoredPosition.y += d.y / s.y;
  // Keep the content over the whole view (or at its top-left when smaller).
  Rect cs = c->ScreenRect(), vs = viewRect().ScreenRect();
  float fx = 0, fy = 0;
  if (horizontal) {
    // With a view from 0 to 400, content 1000 wide moved to -650 ends at 350, so fx is 50 and it
    // settles at -600. Content that fits is held at the left edge.
    if (cs.width <= vs.width || cs.x > vs.x)
      fx = vs.x - cs.x;
    else if (Right(cs) < Right(vs))
      fx = Right(vs) - Right(cs);
  }
  if (vertical) {
    if (cs.height <= vs.height || Top(cs) < Top(vs))
      fy = Top(vs) - Top(cs);
    else if (cs.y > vs.y)
      fy = vs.y - cs.y;
  }
  // Differences of rounding size are ignored; otherwise they would stop the coasting below without
  // an edge being reached.
  if (std::fabs(fx) > 1e-4f) {
    c->anchoredPosition.x += fx / s.x;
    velocity_.x = 0;
  }
  if (std::fabs(fy) > 1e-4f) {
    c->anchoredPosition.y += fy / s.y;
    velocity_.y = 0;
  }
  // Compares the net move after correction, so pushing against an edge raises no event.
  Vec2 moved = c->anchoredPosition - before;
  if (std::fabs(moved.x) > 1e-4f || std::fabs(moved.y) > 1e-4f) onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnBeginDrag(const PointerEventData&) {
  dragging_ = true;
  velocity_ = {};
  dragThisFrame_ = {};
}

void ScrollRect::OnDrag(const PointerEventData& e) {
  if (!dragging_) return;
  Vec2 s = Scale();
  // Adds up, since several drag events may come before LateUpdate turns the sum into a speed. It
  // records the pointer's travel, even where an edge held the content back.
  dragThisFrame_ = dragThisFrame_ + Vec2{e.delta.x / s.x, e.delta.y / s.y};
  MoveContentBy(e.delta);
}

// Only the first hit is followed. The nearest enabled ScrollRect above it gets the wheel; if there
// is none, scroll views further down the hit list do not get it either.
bool ScrollRect::UnderWheel() const {
  std::vector<Graphic*> hits = Canvas::RaycastAll(Input::mousePosition());
  if (hits.empty()) return false;
  for (Transform* t = &hits.front()->transform(); t; t = t->parent()) {
    ScrollRect* sr = t->gameObject().GetComponent<ScrollRect>();
    if (sr && sr->isActiveAndEnabled()) return sr == this;
  }
  return false;
}

void ScrollRect::ApplyWheel(Vec2 notches) {
  Rect vs = viewRect().ScreenRect();
  Vec2 move{};
  // Wheel up shows what lies above (the content goes down); a sideways view
  // also takes the plain wheel, down moving on to the right.
  if (vertical) move.y = -notches.y * vs.height * wheelStep;
  // In a sideways view 400 wide with wheelStep 0.2, a plain notch of -1 gives -80: the content
  // goes left and shows what lies to the right. When both axes scroll, the plain wheel moves only
  // the vertical one.
  if (horizontal) move.x = (notches.x == 0 && !vertical ? notches.y : -notches.x) * vs.width * wheelStep;
  if (move == Vec2{}) return;
  // Ends any coasting, which would otherwise carry on beyond the wheel's step.
  StopMovement();
  MoveContentBy(move);
}

void ScrollRect::LateUpdate() {
  if (Vec2 wheel = Input::mouseScrollDelta(); wheel != Vec2{} && UnderWheel()) ApplyWheel(wheel);
  float dt = Time::unscaledDeltaTime();
  // The drag speed below divides by dt.
  if (dt <= 0) return;
  if (dragging_) {
    // Smoothed, so the speed at release reflects the last few frames.
    Vec2 now = dragThisFrame_ / dt;
    // A frame of 0.02 s moves the speed a fifth of the way to the newest value; from 0.1 s on the
    // newest value replaces it.
    float k = std::min(1.0f, dt * 10);
    velocity_ = velocity_ + (now - velocity_) * k;
    // Cleared every frame, so holding the pointer still pulls the speed towards zero and a late
    // release hardly coasts.
    dragThisFrame_ = {};
    return;
  }
  if (!inertia) {
    velocity_ = {};
    return;
  }
  if (velocity_ == Vec2{}) return;
  Vec2 s = Scale();
  Vec2 v = velocity_;
  // Units a second times dt times scale gives the pixels MoveContentBy takes. That call may zero
  // velocity_ at an edge, so the decay below reads the field again and not the copy.
  MoveContentBy({v.x * dt * s.x, v.y * dt * s.y});
  // The power makes the decay independent of frame rate: two frames of 0.5 s keep the same share
  // as one of 1 s.
  float keep = std::pow(decelerationRate, dt);
  velocity_ = {velocity_.x * keep, velocity_.y * keep};
  // Decay by a factor only creeps towards zero, so a speed below 1 unit a second is cut off.
  if (std::fabs(velocity_.x) < 1) velocity_.x = 0;
  if (std::fabs(velocity_.y) < 1) velocity_.y = 0;
}

// ---------------------------------------------------------------------------
void VirtualList::Awake() {
  RectOf(gameObject());
  ScrollRect* sr = GetComponent<ScrollRect>();
  // scrollRect() dereferences its result unchecked and relies on this component being there.
  if (!sr) sr = AddComponent<ScrollRect>();
  // Persistent, so game code clearing its own listeners keeps the list working.
  scrollListener_ = sr->onValueChanged.persistent.Add([this](Vec2) { UpdateVisible(); }, this);
}

// The listener captures this list, so it must come off the ScrollRect before the list is gone.
void VirtualList::OnDestroy() {
  if (ScrollRect* sr = GetComponent<ScrollRect>()) sr->onValueChanged.persistent.Remove(scrollListener_);
}

ScrollRect& VirtualList::scrollRect() const { return *GetComponent<ScrollRect>(); }

// The handle can tell when a source that is an Object has died. Any other source is kept as a bare
// pointer, so its owner must keep it alive or set another one first. The flag is needed because an
// empty handle alone could mean either case.
void VirtualList::SetDataSource(IVirtualListSource* source) {
  source_ = source;
  auto* o = dynamic_cast<Object*>(source);
  sourceIsObject_ = o != nullptr;
  sourceLife_.Reset(o);
}

IVirtualListSource* VirtualList::dataSource() const {
  if (sourceIsObject_ && !sourceLife_) return nullptr;
  return source_;
}

RectTransform* VirtualList::Content() const {
  ScrollRect* sr = GetComponent<ScrollRect>();
  return sr ? sr->content.get() : nullptr;
}

float VirtualList::ViewSize() const {
  ScrollRect* sr = GetComponent<ScrollRect>();
  return sr ? sr->viewRect().size().y : 0;
}

ListCell* VirtualList::GetCellView(const std::string& templatePath) {
  auto& pool = pool_[templatePath];
  // Pooled rows may have been destroyed while they waited; those are discarded until a live one
  // turns up.
  while (!pool.empty()) {
    ListCell* cell = pool.back().get();
    pool.pop_back();
    if (cell && !cell->IsDestroying()) {
      cell->gameObject().SetActive(true);
      return cell;
    }
  }
  RectTransform* content = Content();
  if (!content) {
    Log::Error("VirtualList: the scroll view has no content to hold rows");
    return nullptr;
  }
  SceneObject* o = Templates::Instantiate(templatePath, &content->gameObject());
  if (!o) return nullptr;
  RectOf(*o);
  ListCell* cell = o->GetComponent<ListCell>();
  if (!cell) cell = o->AddComponent<ListCell>();
  // Recycle files the row under this path, so it must match the template the row came from.
  cell->cellIdentifier = templatePath;
  ++created_;
  return cell;
}

int VirtualList::pooledCellCount() const {
  int n = 0;
  for (auto& [id, cells] : pool_)
    for (auto& c : cells) n += c ? 1 : 0;
  return n;
}

// Leaves active_ alone; callers erase the entry themselves, since they are iterating over that
// map.
void VirtualList::Recycle(ListCell* cell) {
  cell->dataIndex = -1;
  cell->gameObject().SetActive(false);
  pool_[cell->cellIdentifier].push_back(Handle<ListCell>(cell));
}

void VirtualList::Layout() {
  sizes_.clear();
  starts_.clear();
  IVirtualListSource* src = dataSource();
  int n = src ? std::max(0, src->GetNumberOfCells(*this)) : 0;
  // With paddingTop 10, spacing 5 and heights 40 and 60, the rows start at 10 and 55 and the last
  // one ends at 115, to which paddingBottom is added.
  float y = paddingTop;
  for (int i = 0; i < n; ++i) {
    // Negative heights become 0, so with a spacing of zero or more the starts never decrease, as
    // the binary search in UpdateVisible needs.
    float h = std::max(0.0f, src->GetCellViewSize(*this, i));
    if (std::isnan(h)) h = 0;
    starts_.push_back(y);
    sizes_.push_back(h);
    y += h + (i + 1 < n ? spacing : 0);
  }
  total_ = y + paddingBottom;
  if (RectTransform* c = Content()) {
    // Rows hang from the top edge of a content as wide as the view.
    c->anchorMin = {0, 1};
    c->anchorMax = {1, 1};
    // With anchors and pivot on the top edge, anchoredPosition.y is 0 at the top and grows as the
    // content moves up, which is why ScrollPosition can return it directly.
    c->pivot = {0.5f, 1};
    c->sizeDelta = {0, total_};
    c->anchoredPosition.x = 0;
  }
}

void VirtualList::ReloadData(float scrollPositionFactor) {
  // Every row goes back to the pool first, so the source is asked to fill them all again, even
  // those whose index stays in view.
  for (auto& [index, cell] : active_)
    if (ListCell* c = cell.get()) Recycle(c);
  active_.clear();
  Layout();
  // ScrollSize depends on the total that Layout has just computed.
  float pos = Clamp01(scrollPositionFactor) * ScrollSize();
  if (RectTransform* c = Content()) c->anchoredPosition.y = pos;
  UpdateVisible();
}

void VirtualList::RefreshActiveCellViews() {
  for (auto& [index, cell] : active_)
    if (ListCell* c = cell.get()) c->RefreshCellView();
}

float VirtualList::ScrollPosition() const {
  RectTransform* c = Content();
  return c ? c->anchoredPosition.y : 0;
}

float VirtualList::ScrollSize() const { return std::max(0.0f, total_ - ViewSize()); }

float VirtualList::NormalizedScrollPosition() const {
  float size = ScrollSize();
  return size > 0 ? ScrollPosition() / size : 0;
}

void VirtualList::SetScrollPosition(float position) {
  RectTransform* c = Content();
  if (!c || std::isnan(position)) return;
  float before = c->anchoredPosition.y;
  c->anchoredPosition.y = Clamp(position, 0, ScrollSize());
  scrollRect().StopMovement();
  if (c->anchoredPosition.y != before) {
    // Rows are updated before the event goes out, so its listeners find the new ones in place.
    UpdateVisible();
    scrollRect().onValueChanged.Invoke(scrollRect().normalizedPosition());
  } else {
    UpdateVisible();
  }
}

float VirtualList::GetScrollPositionForDataIndex(int dataIndex) const {
  if (starts_.empty()) return 0;
  dataIndex = std::clamp(dataIndex, 0, static_cast<int>(starts_.size()) - 1);
  return starts_[dataIndex];
}

void VirtualList::JumpToDataIndex(int dataIndex, float scrollerOffset, float cellOffset, bool useSpacing) {
  if (sizes_.empty()) return;
  int i = std::clamp(dataIndex, 0, static_cast<int>(sizes_.size()) - 1);
  // A row at 500, 60 high, in a view of 400 with both offsets 0.5 gives 500 - 200 + 30 = 330, its
  // middle in the middle of the view. SetScrollPosition then limits the result to the scroll
  // range.
  float pos = starts_[i] - scrollerOffset * ViewSize() + cellOffset * sizes_[i];
  if (useSpacing && i > 0) pos -= spacing;
  SetScrollPosition(pos);
}

ListCell* VirtualList::GetCellViewAtDataIndex(int dataIndex) const {
  auto it = active_.find(dataIndex);
  return it == active_.end() ? nullptr : it->second.get();
}

void VirtualList::UpdateVisible() {
  // A source that scrolls the list while making a row would re-enter here.
  if (updating_) return;
  updating_ = true;
  IVirtualListSource* src = dataSource();
  float top = ScrollPosition(), bottom = top + ViewSize();
  int first = -1, last = -1;
  if (src && !sizes_.empty()) {
    // First row whose end lies below the top edge; rows up to the bottom edge.
    auto it = std::upper_bound(starts_.begin(), starts_.end(), top);
    // The search finds the first row starting after the top edge, and the one before it may still
    // be in view. The maximum covers a top edge inside the upper padding, where no row has
    // started.
    int i = std::max(0, static_cast<int>(it - starts_.begin()) - 1);
    // With rows 10..50 and 55..115 and the top at 52, row 0 has already ended, so the gap leads on
    // to row 1.
    if (starts_[i] + sizes_[i] <= top && i + 1 < static_cast<int>(sizes_.size())) ++i;
    first = i;
    last = i;
    while (last + 1 < static_cast<int>(sizes_.size()) && starts_[last + 1] < bottom) ++last;
  }
  // Rows that left the view are recycled before new ones are requested, so GetCellView can hand
  // them out again. Without a source both bounds are -1 and every row goes.
  for (auto it = active_.begin(); it != active_.end();) {
    ListCell* c = it->second.get();
    if (!c || it->first < first || it->first > last) {
      if (c) Recycle(c);
      it = active_.erase(it);
    } else {
      ++it;
    }
  }
  // Set before the source is called, so a source that reads the range sees the new one.
  start_ = first;
  end_ = last;
  for (int i = first; src && i >= 0 && i <= last; ++i) {
    // A row that stayed in view keeps its object and is not filled again.
    if (active_.count(i)) continue;
    ListCell* cell = src->GetCellView(*this, i);
    // A row the source did not deliver stays out of active_ and is asked for again on the next
    // update.
    if (!cell) continue;
    cell->dataIndex = i;
    RectTransform& rt = RectOf(cell->gameObject());
    rt.anchorMin = {0, 1};
    rt.anchorMax = {1, 1};
    rt.pivot = {0.5f, 1};
    // The content's y axis points up, so a row starting at 55 sits at -55 from its top edge.
    rt.anchoredPosition = {0, -starts_[i]};
    rt.sizeDelta = {0, sizes_[i]};
    active_[i] = Handle<ListCell>(cell);
  }
  updating_ = false;
  // Comes after the guard is lifted, so a listener that scrolls the list gets its rows updated.
  scrolled.Invoke(ScrollPosition());
}

}  // namespace nf
