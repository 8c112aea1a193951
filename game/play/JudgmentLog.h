#pragma once
// The judgment log (--judgment-log FILE, docs/judgment-log.md): one line per judgment, in the
// order the judgments were made. Closed (and nothing written) until Open succeeds. The program
// opens it before the game boots and hands it to the level runner through the boot settings.
#include <fstream>
#include <string>

namespace trilane {

class JudgmentLog {
 public:
  // False (logged, with the cause) when the file cannot be created.
  bool Open(const std::string& path);
  bool IsOpen() const { return out_.is_open(); }
  // True once a line could not be written (a full disk): the failure is logged once, the file is
  // closed, and later lines are dropped.
  bool failed() const { return failed_; }
  // frame=<n> index=<i> lane=<0..2> kind=<tap|hold|holdEnd> result=<Prefect|Great|Miss> score=<n> combo=<n> hp=<n>
  void Write(int frame, int index, int lane, const char* kind, const char* result, int score, int combo, int hp);
  // The same for a hit, followed by offsetMs=<signed, one decimal>: the music clock at the hit
  // less the note's time, in milliseconds.
  void Write(int frame, int index, int lane, const char* kind, const char* result, int score, int combo, int hp,
             double offsetMs);

 private:
  void WriteLine(const std::string& line);

  std::ofstream out_;
  std::string path_;
  bool failed_ = false;
};

}  // namespace trilane
