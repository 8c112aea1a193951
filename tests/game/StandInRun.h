#pragma once
// A level run with no play behind it, for the screens' tests: it is the current run while it
// lives, counts the commands it is given, and moves its play clock and pause as the level runner
// does for them. Its record is the test's to fill and its events the test's to send.
#include <string>
#include <vector>

#include "game/play/LevelRun.h"

namespace trilane::test_support {

class StandInRun : public trilane::ILevelRun {
 public:
  StandInRun() { Open(); }
  ~StandInRun() override { Close(); }

  void SelectEndless(bool on) override {
    endless = on;
    commands.push_back(on ? "SelectEndless(true)" : "SelectEndless(false)");
  }
  void StartPass() override {
    commands.push_back("StartPass");
    playClockChanged.Emit(true);
  }
  void GoOnAfterRevive() override {
    commands.push_back("GoOnAfterRevive");
    playClockChanged.Emit(true);
  }
  void AddHeart() override {
    commands.push_back("AddHeart");
    ++record.hp;
  }
  void Pause() override {
    commands.push_back("Pause");
    pauseChanged.Emit(true);
    playClockChanged.Emit(false);
  }
  void Resume() override {
    commands.push_back("Resume");
    pauseChanged.Emit(false);
    playClockChanged.Emit(true);
  }
  void Revive() override {
    commands.push_back("Revive");
    revived.Emit();
    playClockChanged.Emit(false);
  }
  void Quit() override { commands.push_back("Quit"); }
  void Restart() override { commands.push_back("Restart"); }
  void PlayNext() override { commands.push_back("PlayNext"); }
  void GoldClickAnimator(int lane, float) override { commands.push_back("GoldClickAnimator(" + std::to_string(lane) + ")"); }
  void ShowResult() override { commands.push_back("ShowResult"); }
  const trilane::RunRecord& Record() const override { return record; }
  bool Playing() const override { return playing; }
  const trilane::GameData& CurrentGameData() const override { return gameData; }
  const trilane::datatable_level* CurrentMusicInfo() const override { return song.musicPath.empty() ? nullptr : &song; }
  int ChangeThemeNumber() const override { return themeChanges; }

  trilane::RunRecord record;
  bool playing = false;
  trilane::GameData gameData;
  trilane::datatable_level song;  // none while its path is empty
  int themeChanges = 0;
  bool endless = false;
  std::vector<std::string> commands;
};

}  // namespace trilane::test_support
