#pragma once
// What an AdMob paid callback carries.

#include <cstdint>
#include <string>

namespace sdk {

struct AdValue {
  int64_t Value = 0;  // micros of the currency
  std::string CurrencyCode = "USD";
  int Precision = 0;
};

}  // namespace sdk
