#pragma once
// Runs start-up in its fixed order — loading screen, day rollover, adverts, catalogue, the two
// tables, the save store, the SDKs — and then travels once to the level scene of the song to
// play. Also owns the once-a-day bookkeeping (first start, new player, first start of the day).
#include <optional>
#include <string>

#include "platform/engine/core/Behaviour.h"

namespace trilane {

class GameManager : public engine::Behaviour {
 public:
  GameManager();
  ~GameManager() override;
  static GameManager* Instance() { return instance_; }

  void Init();
  void GotoLevel();
  void GotoMenu();
  void Update() override;

  int loginTime() const { return loginTime_; }
  bool isDayNew() const { return isDayNew_; }
  bool isDayFirst() const { return isDayFirst_; }

  std::string menuSceneName = "Menu";
  engine::GameObject* cameraWeDontUse = nullptr;
  bool isStart = false;
  std::optional<bool> dataTableFlag;

  // Reads and updates the day-rollover keys (keys::LoginTime, LoginFirstDay, LoginDayFirstTime)
  // for a start at the engine clock's now.
  void RefreshDay();

 private:
  void InitAA();
  void OnAAInitCompleted();
  void InitDataTables();
  void OnDataTablesInitCompleted();
  void InitSDK();
  void DestroyBootCamera();

  int loginTime_ = 0;
  bool isDayNew_ = false;
  bool isDayFirst_ = false;
  static inline GameManager* instance_ = nullptr;
};

}  // namespace trilane
