#pragma once
// One-time set-up of the application's helpers: the scene switcher object "Load" and the
// reminder notifications.
namespace trilane {

class Utilitys {
 public:
  static void Init();
  static void InitLoadScene();
  static void InitNotification();
};

}  // namespace trilane
