#pragma once
// Piece type of a chart event: a hold's head with its length (First), or the zero-length end
// piece that the chart carries after it (End). Plain integers because the lane table indexes them.
namespace trilane {

enum class LongPressType : int { None = 0, First = 1, Middle = 2, End = 3 };

}  // namespace trilane
