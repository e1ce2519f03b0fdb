// Replaces the global operator new and delete with counting ones. In a file of its own,
// so that no caller sees the malloc behind operator new.
#include "allocation_count.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::size_t> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace spellcheck {

std::size_t allocationCount() { return allocations.load(); }

}  // namespace spellcheck
