// Scroll views and the virtualised list built on one.
//
// ScrollRect moves its content inside a viewport by drags, with inertia,
// and by the mouse wheel over it, kept inside the viewport's edges (clamped). VirtualList lays out rows of
// any height down a vertical ScrollRect and keeps objects only for the rows
// that are in view: rows scrolled out are switched off and handed out again
// for rows scrolled in.
//
// Sections: ScrollRect · ListCell · IVirtualListSource · VirtualList.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace nf {

// ---------------------------------------------------------------------------
class ScrollRect : public Component, public IDragHandler {
 public:
  /// The moving child, and the window it shows through (this object when unset).
  Handle<RectTransform> content, viewport;
  bool horizontal = false, vertical = true;
  bool inertia = true;
  /// Share of the speed kept after one second of coasting.
  float decelerationRate = 0.135f;
  /// Share of the view one notch of the mouse wheel moves the content.
  float wheelStep = 0.2f;
  /// The normalised position after every move.
  UIEvent<Vec2> onValueChanged;

  /// 0 = left / bottom, 1 = right / top (as far as the content goes).
  Vec2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
  float horizontalNormalizedPosition() const;
  float verticalNormalizedPosition() const;
  void SetNormalizedPosition(Vec2 v);
  void SetHorizontalNormalizedPosition(float v);
  void SetVerticalNormalizedPosition(float v);
  /// Content speed in its parent's units a second.
  Vec2 velocity() const { return velocity_; }
  void StopMovement() { velocity_ = {}; }
  bool dragging() const { return dragging_; }

  RectTransform& viewRect() const;
  /// Moves the content by a screen-pixel offset (kept inside the edges).
  void MoveContentBy(Vec2 screenDelta);
  /// Puts the content back inside the edges (after its size changed).
  void Clamp() { MoveContentBy({}); }

  void OnBeginDrag(const PointerEventData&) override;
  void OnDrag(const PointerEventData&) override;
  void OnEndDrag(const PointerEventData&) override { dragging_ = false; }

 protected:
  void Awake() override { RectOf(gameObject()); }
  void LateUpdate() override;

 private:
  Vec2 Scale() const;
  /// The mouse wheel turns the innermost scroll view under the pointer that
  /// nothing covers there.
  bool UnderWheel() const;
  void ApplyWheel(Vec2 notches);
  Vec2 velocity_{};
  Vec2 dragThisFrame_{};  // content units
  bool dragging_ = false;
};

// ---------------------------------------------------------------------------
/// The root of one row object. Rows made from a template get one if the
/// template has none; derive from it for rows that refresh themselves.
class ListCell : public Component {
 public:
  /// The template path the row was made from; rows are reused per template.
  std::string cellIdentifier;
  /// The row shown, or -1 while waiting for reuse.
  int dataIndex = -1;
  /// Called by VirtualList::RefreshActiveCellViews.
  virtual void RefreshCellView() {}
};

class VirtualList;

/// What a VirtualList asks about its rows.
class IVirtualListSource {
 public:
  virtual ~IVirtualListSource() = default;
  virtual int GetNumberOfCells(VirtualList& list) = 0;
  /// Height of a row in the content's units.
  virtual float GetCellViewSize(VirtualList& list, int dataIndex) = 0;
  /// The row object for `dataIndex`, normally list.GetCellView(template), filled in.
  virtual ListCell* GetCellView(VirtualList& list, int dataIndex) = 0;
};

// ---------------------------------------------------------------------------
class VirtualList : public Component {
 public:
  /// Gap between rows, and space before the first and after the last.
  float spacing = 0;
  float paddingTop = 0, paddingBottom = 0;

  /// The rows' source; when it is a scene object's component, the list stops
  /// asking it once it is destroyed.
  void SetDataSource(IVirtualListSource* source);
  IVirtualListSource* dataSource() const;
  ScrollRect& scrollRect() const;

  /// A row object made from the template at `templatePath` (Templates), reused
  /// from rows that scrolled out when there is one.
  ListCell* GetCellView(const std::string& templatePath);

  /// Asks the source again for everything and shows the rows at
  /// `scrollPositionFactor` (0 = top, 1 = bottom).
  void ReloadData(float scrollPositionFactor = 0);
  /// Refills the rows in view without moving.
  void RefreshActiveCellViews();

  int NumberOfCells() const { return static_cast<int>(sizes_.size()); }
  /// Distance scrolled from the top, in content units; 0..ScrollSize().
  float ScrollPosition() const;
  void SetScrollPosition(float position);
  float ScrollSize() const;
  /// 0 at the top, 1 at the bottom.
  float NormalizedScrollPosition() const;
  /// Scrolls so that row `dataIndex` starts at `scrollerOffset` (0..1 of the
  /// view from the top), moved by `cellOffset` (0..1 of the row); with
  /// `useSpacing` the gap before the row stays in view.
  void JumpToDataIndex(int dataIndex, float scrollerOffset = 0, float cellOffset = 0, bool useSpacing = true);
  /// Where row `dataIndex` starts, from the top of the content.
  float GetScrollPositionForDataIndex(int dataIndex) const;
  /// First and last row in view (-1 when there are none).
  int startCellViewIndex() const { return start_; }
  int endCellViewIndex() const { return end_; }
  /// The row object showing `dataIndex`, or null when it is out of view.
  ListCell* GetCellViewAtDataIndex(int dataIndex) const;
  /// Row objects that show rows now, and those waiting for reuse.
  int activeCellCount() const { return static_cast<int>(active_.size()); }
  int pooledCellCount() const;
  int createdCellCount() const { return created_; }

  /// Raised with the scroll position whenever the rows move.
  UIEvent<float> scrolled;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  RectTransform* Content() const;
  float ViewSize() const;
  void Layout();
  void UpdateVisible();
  void Recycle(ListCell* cell);
  IVirtualListSource* source_ = nullptr;
  Handle<Object> sourceLife_;
  bool sourceIsObject_ = false;
  std::vector<float> sizes_, starts_;
  float total_ = 0;
  std::map<int, Handle<ListCell>> active_;
  std::map<std::string, std::vector<Handle<ListCell>>> pool_;
  int start_ = -1, end_ = -1;
  int created_ = 0;
  ListenerId scrollListener_ = 0;
  bool updating_ = false;
};

}  // namespace nf
