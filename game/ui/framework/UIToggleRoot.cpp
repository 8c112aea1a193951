/*
 * Collects the toggles below an object, hooks their events and passes selection changes to one
 * callback. Connect and Release are a pair: a toggle's row_ names the row that owns it, and a row
 * lets go of a toggle only while row_ points to itself. Clicks come in through OnToggleClickEvent,
 * which compares with lastSelectIndex before telling the owner. SelectToggle and SetToggleIndex
 * update that same field, so a later click on the same index stays quiet.
 */
#include "game/ui/framework/UIToggleRoot.h"

#include <algorithm>

#include "game/ui/framework/UIToggleGroup.h"
#include "game/ui/framework/XUIToggle.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"

namespace trilane {

void UIToggleRoot::Start() {
  started_ = true;
  if (toggleType == ToggleType::Multiterm && minSelect > maxSelect)
    engine::Log::Warningf("UIToggleRoot {0}: minSelect {1} is above maxSelect {2}", gameObject()->name, minSelect,
                          maxSelect);
  Init();
  if (toggleType == ToggleType::Multiterm) {
    // Capped by the row's size: a minSelect of 3 with 2 toggles switches on 2. This follows Init,
    // which fills m_Toggles.
    int n = std::min(minSelect, static_cast<int>(m_Toggles.size()));
    for (int i = 0; i < n; ++i) m_Toggles[i]->SetIsOn(true);
  } else if (toggleType == ToggleType::Radio) {
    if (GetSelectCount() == 0 && !m_Toggles.empty()) m_Toggles.front()->SetIsOn(true);
  }
}

// started_ keeps an enable that comes before Start from collecting early; Start does the first
// collection itself.
void UIToggleRoot::OnEnable() {
  if (started_ && enableRefresh) Init();
}

void UIToggleRoot::OnDestroy() {
  for (XUIToggle* t : m_Toggles) Release(t);
  m_Toggles.clear();
}

void UIToggleRoot::Init() {
  std::vector<XUIToggle*> found;
  gameObject()->GetComponentsInChildren<XUIToggle>(false, found);
  // Toggles that dropped out, including ones now inactive, are released before the old list is
  // overwritten; otherwise their callbacks would still point to this row.
  for (XUIToggle* t : m_Toggles)
    if (std::find(found.begin(), found.end(), t) == found.end()) Release(t);
  m_Toggles = std::move(found);
  lastSelectIndex = -1;
  if (toggleType == ToggleType::Radio) EnsureGroup();
  for (XUIToggle* t : m_Toggles) Connect(t);
}

void UIToggleRoot::AddToggleItem(XUIToggle* toggle) {
  if (!toggle) {
    engine::Log::Warningf("UIToggleRoot {0}: AddToggleItem without a toggle", gameObject()->name);
    return;
  }
  if (std::find(m_Toggles.begin(), m_Toggles.end(), toggle) == m_Toggles.end()) m_Toggles.push_back(toggle);
  engine::GameObject* object = toggle->gameObject();
  if (object->parent() != gameObject()) object->SetParent(gameObject(), false);
  object->transform.localPosition = {0, 0, 0};
  object->transform.localScale = engine::Vector3::one();
  // The group must exist before Connect, which joins a toggle to it only when it is set. Switching
  // on comes last, so the toggle is already in the group by then.
  if (toggleType == ToggleType::Radio) EnsureGroup();
  Connect(toggle);
  toggle->SetIsOn(true);
}

// Searches from the end: with 1 and 3 on, the result is 3. Since 0 also means none, GetSelectCount
// tells the two apart.
int UIToggleRoot::GetSelectIndex() const {
  for (int i = static_cast<int>(m_Toggles.size()) - 1; i >= 0; --i)
    if (m_Toggles[i]->isOn()) return i;
  return 0;
}

int UIToggleRoot::GetSelectCount() const {
  return static_cast<int>(std::count_if(m_Toggles.begin(), m_Toggles.end(), [](XUIToggle* t) { return t->isOn(); }));
}

std::vector<int> UIToggleRoot::GetSelectIndexs() const {
  std::vector<int> on;
  for (int i = 0; i < static_cast<int>(m_Toggles.size()); ++i)
    if (m_Toggles[i]->isOn()) on.push_back(i);
  return on;
}

int UIToggleRoot::GetFreeToggleIndex() const {
  for (int i = static_cast<int>(m_Toggles.size()) - 1; i >= 0; --i)
    if (m_Toggles[i]->IsInteractable()) return i;
  return -1;
}

void UIToggleRoot::SelectToggle(int index) {
  if (index < 0 || index >= static_cast<int>(m_Toggles.size())) return;
  m_Toggles[index]->SetIsOn(true);
  // Stored before the callback runs, so the owner already sees the new index there. Unlike a
  // click, this reports even when the index has not changed.
  lastSelectIndex = index;
  if (onToggleSelect) onToggleSelect(index);
}

void UIToggleRoot::SetToggleIndex(int index) {
  if (index < 0 || index >= static_cast<int>(m_Toggles.size())) return;
  m_Toggles[index]->SetIsOn(true);
  lastSelectIndex = index;
}

void UIToggleRoot::SelectToggles(const std::vector<int>& indexs) {
  if (toggleType != ToggleType::Multiterm) return;
  for (int index : indexs)
    if (index < static_cast<int>(m_Toggles.size())) SelectToggle(index);
}

void UIToggleRoot::SetToggleSelect(SelectCallback onSelect) { onToggleSelect = std::move(onSelect); }

void UIToggleRoot::OnToggleClickEvent(XUIToggle* toggle) {
  // The bounds are restored before the selection is read, so that the owner is never told of a
  // selection that is undone at once, and so that they hold whichever toggle was clicked.
  if (toggleType == ToggleType::Multiterm && toggle) {
    // With maxSelect 2, toggles 0 and 1 on and 1 last told, a click on 3 makes the count 3. Toggle
    // 3 goes off again, the index is back to 1 and nothing is reported.
    int count = GetSelectCount();
    if (count < minSelect && !toggle->isOn())
      toggle->SetIsOn(true);
    else if (count > maxSelect && toggle->isOn())
      toggle->SetIsOn(false);
  }
  int index = GetSelectIndex();
  if (index == lastSelectIndex) return;
  lastSelectIndex = index;
  if (onToggleSelect) onToggleSelect(index);
}

void UIToggleRoot::OnToggleSelectEvent(XUIToggle*) {}

void UIToggleRoot::Connect(XUIToggle* toggle) {
  // The old row must let go while row_ still names it; once row_ is changed, its Release would
  // return early and leave the toggle in the old group.
  if (toggle->row_ && toggle->row_ != this) toggle->row_->ForgetToggle(toggle);
  toggle->row_ = this;
  toggle->SetClickEvent([this](XUIToggle* t) { OnToggleClickEvent(t); });
  toggle->SetSelectEvent([this](XUIToggle* t) { OnToggleSelectEvent(t); });
  if (toggleType == ToggleType::Radio && group) toggle->SetGroup(group);
}

void UIToggleRoot::Release(XUIToggle* toggle) {
  if (toggle->row_ != this) return;
  toggle->row_ = nullptr;
  toggle->SetClickEvent(nullptr);
  toggle->SetSelectEvent(nullptr);
  // A toggle's group is alive or null (a group going away clears it from its toggles).
  if (toggle->group() && toggle->group() == group) toggle->SetGroup(nullptr);
}

void UIToggleRoot::ForgetToggle(XUIToggle* toggle) {
  Release(toggle);
  std::erase(m_Toggles, toggle);
}

void UIToggleRoot::EnsureGroup() {
  if (group) return;
  group = gameObject()->GetComponent<engine::ToggleGroup>();
  if (!group) group = gameObject()->AddComponent<UIToggleGroup>();
}

}  // namespace trilane
