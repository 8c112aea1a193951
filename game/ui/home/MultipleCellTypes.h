#pragma once
// MultipleCellTypes: the song list's pages and the rows it serves to the list scroller on its
// object. InternalUIInitShow builds all four pages from the level index and the save store and
// shows the recommended one; UpdateItemData switches page. Rows are CellViewRows made on demand
// and recycled by the scroller. Main thread only.
#include <vector>

#include "game/data/GameEnums.h"
#include "game/data/RowData.h"
#include "platform/engine/core/Behaviour.h"
#include "platform/scroller/ListDataSource.h"

namespace scroller {
class ListScroller;
}

namespace trilane {

class CellViewRow;

class MultipleCellTypes : public engine::Behaviour, public scroller::ListDataSource {
 public:
  UIType uIType = UIType::InternalUI;
  float rowHeight = 230;

  void Start() override;
  void OnDestroy() override;

  void InternalUIInitShow();
  // 0 recommended, 1 activities, 2 hot, 3 new; another index only reloads.
  void UpdateItemData(int page);

  const std::vector<RowData>& shownPage() const { return _data; }
  scroller::ListScroller* scroller() { return IsStart(); }
  // The rows made so far, shown or waiting to be reused.
  std::vector<CellViewRow*> Rows() const;

  int CellCount() override { return static_cast<int>(_data.size()); }
  float CellSize(int) override { return rowHeight; }
  int CellType(int) override { return 0; }
  engine::GameObject* MakeCell(int type, engine::GameObject* parent) override;
  void BindCell(int index, engine::GameObject* view) override;
  void UnbindCell(int, engine::GameObject*) override {}

 private:
  scroller::ListScroller* IsStart();

  std::vector<RowData> _data;
  std::vector<RowData> _dataHot, _dataNew, _dataActivites, _dataNewRecommend;
  scroller::ListScroller* scroller_ = nullptr;
};

}  // namespace trilane
