/*
 * Looks panels up by class or slot and decides which may join the list. Add runs each check before
 * it touches either list, so a refused description leaves both as they were, and entries_ and all_
 * hold the same panels in the same order. The lookups walk entries_ from the front.
 */
#include "game/ui/UIPanelRegistry.h"

#include "platform/engine/Log.h"

namespace trilane {

const UIPanelDescription* UIPanelRegistry::Find(std::type_index type) const {
  for (const Entry& e : entries_)
    if (e.type == type) return e.description;
  return nullptr;
}

const UIPanelDescription* UIPanelRegistry::FindBySlot(int slot) const {
  for (const Entry& e : entries_)
    if (e.description->slot == slot) return e.description;
  return nullptr;
}

bool UIPanelRegistry::Add(std::type_index type, const UIPanelDescription& description) {
  if (description.slot < 0 || description.slot >= kSlotCount) {
    engine::Log::Errorf("UIPanelRegistry: {0} has slot {1}, outside 0 to {2}; not registered", description.typeName,
                        description.slot, kSlotCount - 1);
    return false;
  }
  // Checked before the slot: a class added twice would also clash with its own slot and be logged
  // as the wrong mistake.
  if (Find(type)) {
    engine::Log::Errorf("UIPanelRegistry: {0} is registered already", description.typeName);
    return false;
  }
  if (const UIPanelDescription* other = FindBySlot(description.slot)) {
    engine::Log::Errorf("UIPanelRegistry: slot {0} belongs to {1}; {2} is not registered", description.slot,
                        other->typeName, description.typeName);
    return false;
  }
  if (!description.leavePage.empty() && description.leaveRank < 1) {
    engine::Log::Errorf("UIPanelRegistry: {0} names the leave page \"{1}\" with no leave rank; not registered",
                        description.typeName, description.leavePage);
    return false;
  }
  // Rank 0 is skipped, so several panels can go without one. A rank is compared even where the
  // page is empty.
  if (description.leaveRank != 0)
    for (const Entry& e : entries_)
      if (e.description->leaveRank == description.leaveRank) {
        engine::Log::Errorf("UIPanelRegistry: leave rank {0} belongs to {1}; {2} is not registered",
                            description.leaveRank, e.description->typeName, description.typeName);
        return false;
      }
  // Only the address is kept, so the description must outlive the registry.
  entries_.push_back({type, &description});
  all_.push_back(&description);
  return true;
}

}  // namespace trilane
