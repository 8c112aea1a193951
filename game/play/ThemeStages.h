#pragma once
// The theme stages of a pass: the theme each theme change of the song shows, in turn. The home
// panel fills the list at each theme reset; the run reads the first entry when a change is
// announced and the entry at the cursor when it happens, the cursor wrapping past the end.
#include <vector>

namespace trilane {

class ThemeStages {
 public:
  // Empties the list.
  void InitThemeStage() { list_.clear(); }
  // Appends `n`; the cursor goes back to the first entry.
  void SettThemeStageNumber(int n) {
    list_.push_back(n);
    cursor_ = 0;
  }
  // The next change shows the first entry again.
  void Rewind() { cursor_ = 0; }
  // The first entry, or -1 when the list is empty.
  int ProGettThemeStageNumber() const { return list_.empty() ? -1 : list_[0]; }
  // The entry at the cursor, which moves on (wrapping to the first past the end); -1 when empty.
  int GettThemeStageNumber() {
    if (list_.empty()) return -1;
    if (cursor_ >= static_cast<int>(list_.size())) cursor_ = 0;
    const int value = list_[cursor_];
    if (++cursor_ >= static_cast<int>(list_.size())) cursor_ = 0;
    return value;
  }

 private:
  std::vector<int> list_;
  int cursor_ = 0;
};

}  // namespace trilane
