/*
 * Hands out equal chunks, first from a last-in, first-out list of released ones, then from the
 * unused rest of the newest slab; a new slab is made only when both run out.
 */
#include "wordtree/chunk_pool.h"

#include <algorithm>

namespace {

constexpr std::size_t MaxSlabChunks = 64 * 1024;

std::size_t roundUp(std::size_t size, std::size_t step) { return (size + step - 1) / step * step; }

}  // namespace

// A released chunk holds a list link, hence the minimum; with 8-byte pointers a size of 20 becomes
// 24.
ChunkPool::ChunkPool(std::size_t chunkSize)
    : chunkSize_(roundUp(std::max(chunkSize, sizeof(FreeChunk)), alignof(void*))) {}

ChunkPool::~ChunkPool() {
  for (void* slab : slabs_) ::operator delete(slab);
}

void* ChunkPool::allocate() {
  if (released_ != nullptr) {
    FreeChunk* chunk = released_;
    released_ = chunk->next;
    return chunk;
  }
  if (unused_ == end_) {
    slabs_.reserve(slabs_.size() + 1);  // So that a throw below leaks nothing.
    char* slab = static_cast<char*>(::operator new(nextSlabChunks_* chunkSize_));
    slabs_.push_back(slab);
    unused_ = slab;
    end_ = slab + nextSlabChunks_ * chunkSize_;
    nextSlabChunks_ = std::min(nextSlabChunks_ * 2, MaxSlabChunks);
  }
  void* chunk = unused_;
  unused_ += chunkSize_;
  return chunk;
}

void ChunkPool::release(void* chunk) { released_ = ::new (chunk) FreeChunk{released_}; }
