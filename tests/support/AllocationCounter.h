#pragma once
// Counts every heap allocation of the program that includes it: include it in exactly one
// source file of a test or benchmark binary (it replaces the global operator new).

#include <atomic>
#include <cstdlib>
#include <new>

namespace testing_support {
inline std::atomic<long> g_allocations{0};
inline long Allocations() { return g_allocations.load(std::memory_order_relaxed); }
}  // namespace testing_support

// GCC cannot see that these news and deletes pair up through malloc and free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(size_t n) {
  testing_support::g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
