#include <gtest/gtest.h>
#include "platform/engine/Engine.h"
#include "core/YieldWaitSecondsScript.h"
TEST(X,Y){}
