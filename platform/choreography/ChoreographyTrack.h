#pragma once
// The events of one event ID, in start order (equal starts keep their file order).
#include <string>
#include <utility>
#include <vector>

#include "platform/choreography/ChoreoEvent.h"

namespace choreo {

class ChoreographyTrack {
 public:
  ChoreographyTrack(std::string eventId, std::vector<ChoreoEvent> events)
      : eventId_(std::move(eventId)), events_(std::move(events)) {}

  const std::string& GetEventID() const { return eventId_; }
  const std::vector<ChoreoEvent>& GetAllEvents() const { return events_; }

 private:
  std::string eventId_;
  std::vector<ChoreoEvent> events_;
};

}  // namespace choreo
