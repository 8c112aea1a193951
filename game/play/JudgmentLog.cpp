#include "game/play/JudgmentLog.h"

#include "platform/engine/Log.h"

namespace trilane {

bool JudgmentLog::Open(const std::string& path) {
  out_.open(path, std::ios::out | std::ios::trunc);
  if (!out_.is_open()) {
    engine::Log::Errorf("Judgment log: cannot write {0}; playing without it", path);
    return false;
  }
  return true;
}

void JudgmentLog::Write(int frame, int index, int lane, const char* kind, const char* result, int score, int combo,
                        int hp) {
  if (!out_.is_open()) return;
  out_ << "frame=" << frame << " index=" << index << " lane=" << lane << " kind=" << kind << " result=" << result
       << " score=" << score << " combo=" << combo << " hp=" << hp << '\n';
  // Flushed per line: a run that is killed keeps every judgment made so far.
  out_.flush();
}

}  // namespace trilane
