#pragma once
// One table per enumeration that has a text form, from which both its name and its parse
// come, so the two can never disagree. Used by every layer's ToString/Parse functions (logs,
// analytics, the event log, content files); the tables sit beside their enumerations.

#include <cstddef>
#include <string_view>

namespace engine {

template <class E>
struct EnumName {
  E value;
  const char* name;
};

// The name of value, or fallback when the table does not list it.
template <class E, std::size_t N>
constexpr const char* NameOf(const EnumName<E> (&table)[N], E value, const char* fallback) {
  for (const auto& e : table)
    if (e.value == value) return e.name;
  return fallback;
}

// Sets out and returns true when text is exactly one of the names; leaves out alone otherwise.
template <class E, std::size_t N>
constexpr bool ParseName(const EnumName<E> (&table)[N], std::string_view text, E& out) {
  for (const auto& e : table)
    if (text == e.name) {
      out = e.value;
      return true;
    }
  return false;
}

}  // namespace engine
