#pragma once
// How a toggle row (UIToggleRoot) selects: independent check boxes, exactly one (radio), or a
// count between the row's bounds (multiterm). The numbers are the ones panel templates store.

namespace trilane {

enum class ToggleType { CheckBox = 0, Radio = 1, Multiterm = 2 };

}  // namespace trilane
