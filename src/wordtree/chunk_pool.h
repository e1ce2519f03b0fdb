// Memory for many small objects of one size, carved from large slabs: no per-object
// allocator header and no allocator call per object. Released chunks are reused.
#ifndef SPELLCHECK_WORDTREE_CHUNK_POOL_H_
#define SPELLCHECK_WORDTREE_CHUNK_POOL_H_

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

class ChunkPool {
 public:
  // Chunks of at least `chunkSize` bytes, aligned for pointers.
  explicit ChunkPool(std::size_t chunkSize);
  ChunkPool(const ChunkPool&) = delete;
  ChunkPool& operator=(const ChunkPool&) = delete;
  // Frees every slab; objects still in chunks are not destroyed.
  ~ChunkPool();

  std::size_t chunkSize() const { return chunkSize_; }
  // Returns an unused chunk. Throws std::bad_alloc when memory runs out.
  void* allocate();
  // Makes `chunk`, from allocate(), available again.
  void release(void* chunk);

 private:
  struct FreeChunk {
    FreeChunk* next;
  };

  std::size_t chunkSize_;
  std::vector<void*> slabs_;  // Each from operator new; slabs double in size, to a limit.
  std::size_t nextSlabChunks_ = 64;
  char* unused_ = nullptr;  // The never-used rest of the newest slab is [unused_, end_).
  char* end_ = nullptr;
  FreeChunk* released_ = nullptr;  // Chunks given back, most recent first.
};

// Lets a standard container take its nodes from a ChunkPool. Requests that are not for
// one object that fits a chunk go to operator new.
template <typename T>
class PoolAllocator {
 public:
  using value_type = T;

  explicit PoolAllocator(ChunkPool* pool) : pool_(pool) {}
  template <typename U>
  PoolAllocator(const PoolAllocator<U>& other) : pool_(other.pool()) {}

  T* allocate(std::size_t n) {
    if (fitsChunk(n)) return static_cast<T*>(pool_->allocate());
    return static_cast<T*>(::operator new(n * sizeof(T)));
  }
  void deallocate(T* object, std::size_t n) {
    if (fitsChunk(n)) {
      pool_->release(object);
    } else {
      ::operator delete(object);
    }
  }

  ChunkPool* pool() const { return pool_; }
  template <typename U>
  bool operator==(const PoolAllocator<U>& other) const {
    return pool_ == other.pool();
  }
  template <typename U>
  bool operator!=(const PoolAllocator<U>& other) const {
    return pool_ != other.pool();
  }

 private:
  bool fitsChunk(std::size_t n) const {
    return n == 1 && sizeof(T) <= pool_->chunkSize() && alignof(T) <= alignof(void*);
  }

  ChunkPool* pool_;
};

#endif  // SPELLCHECK_WORDTREE_CHUNK_POOL_H_
