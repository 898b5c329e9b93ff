#pragma once
// Counts every heap allocation of the program that includes it: include it in exactly one
// source file of a test or benchmark binary (it replaces the global operators new and delete,
// every form of them, so that allocation and release always pair up).

#include <atomic>
#include <cstdlib>
#include <new>

namespace testing_support {
inline std::atomic<long> g_allocations{0};
inline long Allocations() { return g_allocations.load(std::memory_order_relaxed); }
// Set to have each counted allocation print its call stack (for finding one).
inline std::atomic<bool> g_traceAllocations{false};
void TraceAllocation();
}  // namespace testing_support

// GCC cannot see that these news and deletes pair up through malloc and free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <execinfo.h>
#include <unistd.h>

inline void testing_support::TraceAllocation() {
  void* frames[24];
  int n = backtrace(frames, 24);
  backtrace_symbols_fd(frames, n, STDERR_FILENO);
  (void)!write(STDERR_FILENO, "----\n", 5);
}

namespace testing_support::detail {
inline void* Allocate(size_t n, bool nothrow) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (g_traceAllocations.load(std::memory_order_relaxed)) {
    g_traceAllocations = false;  // backtrace itself may allocate once
    TraceAllocation();
    g_traceAllocations = true;
  }
  if (void* p = std::malloc(n ? n : 1)) return p;
  if (nothrow) return nullptr;
  throw std::bad_alloc();
}
}  // namespace testing_support::detail

void* operator new(size_t n) { return testing_support::detail::Allocate(n, false); }
void* operator new[](size_t n) { return testing_support::detail::Allocate(n, false); }
void* operator new(size_t n, const std::nothrow_t&) noexcept { return testing_support::detail::Allocate(n, true); }
void* operator new[](size_t n, const std::nothrow_t&) noexcept { return testing_support::detail::Allocate(n, true); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
