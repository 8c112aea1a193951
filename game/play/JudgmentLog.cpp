#include "game/play/JudgmentLog.h"

#include <cerrno>
#include <cstring>

#include "platform/engine/Log.h"

namespace trilane {

bool JudgmentLog::Open(const std::string& path) {
  path_ = path;
  failed_ = false;
  out_.open(path, std::ios::out | std::ios::trunc);
  if (!out_.is_open()) {
    engine::Log::Errorf("Judgment log: cannot write {0}: {1}", path, std::strerror(errno));
    return false;
  }
  return true;
}

void JudgmentLog::Write(int frame, int index, int lane, const char* kind, const char* result, int score, int combo,
                        int hp) {
  if (!out_.is_open()) return;
  out_ << "frame=" << frame << " index=" << index << " lane=" << lane << " kind=" << kind << " result=" << result
       << " score=" << score << " combo=" << combo << " hp=" << hp << '\n';
  // Flushed per line: a run that is killed keeps every judgment made so far, and a full disk
  // shows at the line it refused.
  errno = 0;
  out_.flush();
  if (!out_) {
    failed_ = true;
    engine::Log::Errorf("Judgment log: cannot write {0}: {1}; the rest of the run's judgments are lost", path_,
                        errno ? std::strerror(errno) : "write error");
    out_.close();
  }
}

}  // namespace trilane
