#pragma once
// The judgment log (--judgment-log FILE, docs/judgment-log.md): one line per judgment, in the
// order the judgments were made. Closed (and nothing written) until Open succeeds.
#include <fstream>
#include <string>

namespace trilane {

class JudgmentLog {
 public:
  // False (logged) when the file cannot be created; the game plays on without a log.
  bool Open(const std::string& path);
  bool IsOpen() const { return out_.is_open(); }
  // frame=<n> index=<i> lane=<0..2> kind=<tap|hold|holdEnd> result=<Prefect|Great|Miss> score=<n> combo=<n> hp=<n>
  void Write(int frame, int index, int lane, const char* kind, const char* result, int score, int combo, int hp);

 private:
  std::ofstream out_;
};

}  // namespace trilane
