#pragma once
// The result record of one pass, owned by the level runner and handed by copy to the death, pause
// and results panels.
namespace trilane {

struct GameData {
  int MaxScoreNoConver = 0;
  int Score = 0;
  int ScoreNoConver = 0;   // filled by the results panel
  int Coin = 0;            // coins caught in the coin shower
  float Progress = 0;      // played fraction of the song, 0..1
  float MaxLength = 0;
  int ReviveTime = 0;
  bool IsSuccess = false;
  bool IsIfiniteMode = false;
  int IfiniteCount = 0;    // completed endless passes
  bool IsDouble = false;   // the note that caused the death was half of a double
};

}  // namespace trilane
