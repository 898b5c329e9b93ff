#pragma once
// A network ping to an address, on the engine's real time: it finishes after the device's
// round-trip time while the device is online, and never without a network or an answer.

#include <string>

#include "platform/device/Device.h"

namespace sdk {

class Ping {
 public:
  Ping(const device::Device& device, std::string address, double startRealSeconds);
  // Poll with the engine's current real time.
  bool isDone(double nowRealSeconds) const;
  int time() const { return time_; }  // milliseconds of the round trip; -1 until done
  const std::string& ip() const { return address_; }

 private:
  const device::Device& device_;
  std::string address_;
  double start_;
  mutable int time_ = -1;
};

}  // namespace sdk
