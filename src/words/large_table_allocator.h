// The allocator of the word tables' slots: a table of LargePageSize bytes or more starts on
// a large page's edge and is advised into large pages (see platform::adviseLargePages),
// since every lookup reads it at a random place; a smaller one is plain operator new.
#ifndef SPELLCHECK_WORDS_LARGE_TABLE_ALLOCATOR_H_
#define SPELLCHECK_WORDS_LARGE_TABLE_ALLOCATOR_H_

#include <cstddef>
#include <new>

#include "platform.h"

namespace spellcheck {

template <class T>
struct LargeTableAllocator {
  using value_type = T;

  LargeTableAllocator() = default;
  template <class U>
  LargeTableAllocator(const LargeTableAllocator<U>&) {}  // NOLINT: converts, as allocators do.

  // Throws std::bad_alloc when memory runs out.
  T* allocate(std::size_t count) {
    const std::size_t bytes = count * sizeof(T);
    if (bytes < platform::LargePageSize) return static_cast<T*>(::operator new(bytes));
    void* table = ::operator new(bytes, std::align_val_t{platform::LargePageSize});
    platform::adviseLargePages(table, bytes);
    return static_cast<T*>(table);
  }

  void deallocate(T* table, std::size_t count) {
    if (count * sizeof(T) < platform::LargePageSize) {
      ::operator delete(table);
    } else {
      ::operator delete(table, std::align_val_t{platform::LargePageSize});
    }
  }

  template <class U>
  bool operator==(const LargeTableAllocator<U>&) const {
    return true;
  }
  template <class U>
  bool operator!=(const LargeTableAllocator<U>&) const {
    return false;
  }
};

}  // namespace spellcheck

#endif  // SPELLCHECK_WORDS_LARGE_TABLE_ALLOCATOR_H_
