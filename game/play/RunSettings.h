#pragma once
// What start-up tells every level run of the program: whether every lane plays itself, where the
// judgments are logged, and the content folder that a notice of damaged song files names.
#include <string>

namespace trilane {

class JudgmentLog;

struct RunSettings {
  bool autoplay = false;
  JudgmentLog* judgmentLog = nullptr;  // owned by the program; none: no log
  std::string contentRoot;             // empty: "the content folder"
};

}  // namespace trilane
