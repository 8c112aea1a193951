#pragma once
// What a ListScroller shows: how many cells, how long each one is along the scrolling axis
// (canvas units), which kind of view each one needs, and the views themselves. The list asks for
// a new view only when no view of that kind is waiting to be reused, and binds every view it
// shows to its index right before showing it; a bound view must show that cell alone, whatever
// it showed before. Views belong to the list once made (they live under its content).
namespace engine {
class GameObject;
}

namespace scroller {

class ListDataSource {
 public:
  virtual ~ListDataSource() = default;
  virtual int CellCount() = 0;
  virtual float CellSize(int index) = 0;
  // Views of one type are interchangeable; a list of one kind of row returns 0 throughout.
  virtual int CellType(int index) = 0;
  // A fresh view of `type`, made under `parent`. Null refuses the cell (logged, left empty).
  virtual engine::GameObject* MakeCell(int type, engine::GameObject* parent) = 0;
  virtual void BindCell(int index, engine::GameObject* view) = 0;
  // The view stops showing `index` (it scrolled away or the list was reloaded).
  virtual void UnbindCell(int index, engine::GameObject* view) = 0;
};

}  // namespace scroller
