#pragma once
// UIToggleRoot: a row of XUIToggles (the home screen's normal/endless switch, the song list's
// tabs) that tells its owner which index is selected.
//   CheckBox   the toggles switch independently;
//   Radio      the toggles share the row's toggle group (added when missing): one is on, and a
//              row started with none on switches its first on;
//   Multiterm  between minSelect and maxSelect toggles are on; the row starts with its first
//              minSelect on, and a click that would leave the bounds is undone.
// The toggles are the XUIToggles below the row's object (active ones, in tree order), collected
// when the row starts and again whenever it is enabled while enableRefresh is set; toggles made
// by code can be added with AddToggleItem instead. Indexes are positions in m_Toggles.
// A click tells onToggleSelect the selected index (the highest index that is on, 0 when none)
// only when it differs from the last one told or set; lastSelectIndex is -1 after every
// collection, so the first click after one always reports. Main thread only.
#include <functional>
#include <limits>
#include <vector>

#include "game/ui/framework/ToggleType.h"
#include "platform/engine/core/Behaviour.h"

namespace engine {
class ToggleGroup;
}

namespace trilane {

class XUIToggle;

class UIToggleRoot : public engine::Behaviour {
 public:
  using SelectCallback = std::function<void(int index)>;

  ToggleType toggleType = ToggleType::CheckBox;
  std::vector<XUIToggle*> m_Toggles;
  bool enableRefresh = true;
  SelectCallback onToggleSelect;
  engine::ToggleGroup* group = nullptr;  // the group on this object, for Radio rows
  int minSelect = 0;                     // Multiterm only
  int maxSelect = std::numeric_limits<int>::max();
  int lastSelectIndex = -1;

  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

  // Collects the toggles below the row and connects them (a Radio row's join its group);
  // lastSelectIndex goes back to -1. Values are not touched.
  void Init();
  // Appends a toggle made by code: it joins a Radio row's group, moves under the row (local
  // position 0, scale 1), reports its clicks to the row and is switched on.
  void AddToggleItem(XUIToggle* toggle);

  int GetSelectIndex() const;
  int GetSelectCount() const;
  std::vector<int> GetSelectIndexs() const;
  // The highest index of a toggle that can be clicked now (interactable), -1 when none.
  int GetFreeToggleIndex() const;

  // Switches that toggle on and reports it; an index outside the row is ignored.
  void SelectToggle(int index);
  // The same without the report: for a pager or the owner moving the selection.
  void SetToggleIndex(int index);
  // Multiterm rows only: SelectToggle for each index.
  void SelectToggles(const std::vector<int>& indexs);
  void SetToggleSelect(SelectCallback onSelect);

  // The toggles' callbacks.
  void OnToggleClickEvent(XUIToggle* toggle);
  void OnToggleSelectEvent(XUIToggle* toggle);

 private:
  friend class XUIToggle;
  void Connect(XUIToggle* toggle);
  void Release(XUIToggle* toggle);
  // A toggle going away drops out of the row.
  void ForgetToggle(XUIToggle* toggle);
  void EnsureGroup();
  bool started_ = false;
};

}  // namespace trilane
