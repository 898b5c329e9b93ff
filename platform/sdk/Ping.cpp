/*
 * Answers a ping by polling the device's round trip, and latches the result.
 */
#include "platform/sdk/Ping.h"

namespace sdk {

Ping::Ping(const device::Device& device, std::string address, double startRealSeconds)
    : device_(device), address_(std::move(address)), start_(startRealSeconds) {}

bool Ping::isDone(double nowRealSeconds) const {
  if (time_ >= 0) return true;
  int ms = device_.profile().pingMs;
  if (ms < 0 || device_.internetReachability() == device::NetworkReachability::NotReachable) return false;
  // A 50 ms ping started at 2.0 finishes from 2.05, the epsilon absorbing rounding.
  if ((nowRealSeconds - start_) * 1000.0 + 1e-6 < ms) return false;
  time_ = ms;
  return true;
}

}  // namespace sdk
