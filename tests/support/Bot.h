#pragma once
// The bot on a harness: the same player, driven by the harness's finger.

#include "tools/bot/Bot.h"
#include "platform/input/InputSystem.h"
#include "tests/support/Harness.h"

namespace testing_support {

class Bot : public bot::Bot {
 public:
  explicit Bot(Harness& harness) : bot::Bot(harness.engine(), *harness.input().scripted()) {}
  using bot::Bot::Bot;
};

}  // namespace testing_support
