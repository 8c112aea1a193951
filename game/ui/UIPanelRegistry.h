#pragma once
// The panels a panel root can make, registered by their class and found by it (or by slot).
// Each entry is the class's own description (`T::kDescription`), which lives as long as the
// program. A second registration of a class, of a slot or of a leave rank is refused with a log
// line, so two panels can never share a slot nor tie for the leave page. Main thread only.
#include <typeindex>
#include <vector>

#include "game/ui/UIPanelDescription.h"

namespace trilane {

class UIPanelRegistry {
 public:
  template <typename T>
  bool Register() {
    return Add(typeid(T), T::kDescription);
  }
  template <typename T>
  const UIPanelDescription* Find() const {
    return Find(typeid(T));
  }
  const UIPanelDescription* Find(std::type_index type) const;
  // Null for a slot no registered panel has.
  const UIPanelDescription* FindBySlot(int slot) const;
  // In the order of registration.
  const std::vector<const UIPanelDescription*>& all() const { return all_; }

  // True when added; false (logged) for a class or slot already there, a slot out of range, a
  // leave page with no leave rank, or a leave rank another panel has.
  bool Add(std::type_index type, const UIPanelDescription& description);

  // Slots 0 to 24 are the panels of the original set; 25 is the roles panel, which came later.
  static constexpr int kSlotCount = 26;

 private:
  struct Entry {
    std::type_index type;
    const UIPanelDescription* description;
  };
  std::vector<Entry> entries_;
  std::vector<const UIPanelDescription*> all_;
};

}  // namespace trilane
