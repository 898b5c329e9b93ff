#pragma once
// The shared table of ready-made waits that every timed routine uses. The objects are created
// once, when the program starts, and never change. Scaled waits stretch when the time scale is
// lowered and do not advance while it is 0; real-time waits follow the wall clock.

#include "platform/engine/Routine.h"

class YieldWaitSecondsScript {
 public:
  using WaitForSeconds = engine::WaitForSeconds;
  using WaitForSecondsRealtime = engine::WaitForSecondsRealtime;

  static inline const WaitForSeconds waitForSeconds0{0.0f};  // resumes on the next frame
  static inline const WaitForSeconds waitForSeconds1{1.0f};
  static inline const WaitForSeconds waitForSeconds2{2.0f};
  static inline const WaitForSeconds waitForSeconds3{3.0f};
  static inline const WaitForSeconds waitForSeconds4{4.0f};
  static inline const WaitForSeconds waitForSeconds5{5.0f};
  static inline const WaitForSeconds waitForSeconds6{6.0f};
  static inline const WaitForSeconds waitForSeconds0_01{0.01f};
  static inline const WaitForSeconds waitForSeconds0_08{0.08f};
  static inline const WaitForSeconds waitForSeconds0_1{0.1f};
  static inline const WaitForSeconds waitForSeconds0_25{0.25f};
  static inline const WaitForSeconds waitForSeconds0_3{0.3f};
  static inline const WaitForSeconds waitForSeconds0_5{0.5f};
  static inline const WaitForSeconds waitForSeconds0_6{0.6f};
  static inline const WaitForSeconds waitForSeconds0_7{0.7f};
  static inline const WaitForSeconds waitForSeconds1_5{1.5f};
  static inline const WaitForSeconds waitForSeconds2_5{2.5f};
  static inline const WaitForSeconds waitForSeconds2_2{2.2f};
  static inline const WaitForSeconds waitForSeconds0_85{0.85f};
  static inline const WaitForSecondsRealtime waitForSecondsRealtime0_05{0.05f};
  static inline const WaitForSecondsRealtime waitForSecondsRealtime0_1{0.1f};
  static inline const WaitForSecondsRealtime waitForSecondsRealtime3{3.0f};
};
