// Replaces the global operator new of the benchmark binary to count every
// heap allocation, so a benchmark can prove a frame allocates nothing.
#include "bench/alloc_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

static std::atomic<unsigned long long> Allocations{0};

unsigned long long HeapAllocations() { return Allocations.load(); }

void* operator new(std::size_t size) {
  Allocations++;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
