// Memory for many small objects of one size, carved from large slabs: no per-object
// allocator header and no allocator call per object. Released chunks are reused.
#ifndef SPELLCHECK_WORDTREE_CHUNK_POOL_H_
#define SPELLCHECK_WORDTREE_CHUNK_POOL_H_

#include <cstddef>
#include <vector>

class ChunkPool {
 public:
  // Chunks of at least `chunkSize` bytes, aligned for pointers.
  explicit ChunkPool(std::size_t chunkSize);
  ChunkPool(const ChunkPool&) = delete;
  ChunkPool& operator=(const ChunkPool&) = delete;
  // Frees every slab; objects still in chunks are not destroyed.
  ~ChunkPool();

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

#endif  // SPELLCHECK_WORDTREE_CHUNK_POOL_H_
