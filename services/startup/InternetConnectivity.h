#pragma once
// A one-shot ping probe: pings the address, gives up after `timeOut` seconds counted one
// frame per 0.05 s step, reports whether the answer came faster than `ping` ms, then removes
// its own object.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/Engine.h"

namespace BrivexMediation {

class InternetConnectivity : public engine::Component {
 public:
  float timeOut = 1;
  int64_t ping = 130;
  float tempTime = 0;
  bool busy = false;
  std::string IP_Address = "8.8.8.8";  // from the services file when there is one

  void Awake() override;
  void CheckInternetConnection(float to, int64_t p, std::function<void(bool)> action);

 private:
  engine::Routine Probe(std::function<void(bool)> action);
};

}  // namespace BrivexMediation
