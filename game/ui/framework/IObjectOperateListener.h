#pragma once
// Implemented by objects kept in an XObjectPool that want to know when they are handed out and
// when they come back (to reset themselves, to switch off).

namespace trilane {

class IObjectOperateListener {
 public:
  virtual ~IObjectOperateListener() = default;
  virtual void OnObjectGet() = 0;
  virtual void OnObjectRecycle() = 0;
};

}  // namespace trilane
