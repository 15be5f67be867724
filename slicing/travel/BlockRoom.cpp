/*
 * Hands out equal slots from large blocks: take reuses returned slots first, then carves from the
 * newest block, and opens another only when that one is used up. The public methods lock one mutex
 * around the shared pointers and counts; newBlock and releaseBlocks take no lock themselves. Once
 * the last live slot is given back, the blocks are freed and the pointers reset, so the next take
 * starts over.
 */
#include "slicing/travel/BlockRoom.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include <sys/mman.h>

namespace {

#ifndef MADV_POPULATE_WRITE
// For system headers without it; a kernel that rejects the advice returns an error, which faultIn
// ignores.
#define MADV_POPULATE_WRITE 23
#endif

constexpr uintptr_t kPage = 4096;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kOwnRoom = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kOwnRoom = false;
#else
constexpr bool kOwnRoom = true;
#endif
#else
constexpr bool kOwnRoom = true;
#endif

// Faults in the whole pages of [begin, end) for writing; where the system cannot, they are
// faulted in one by one when first written, as any memory is.
void faultIn(char* begin, char* end)
{
    // Rounds inwards to whole pages: 4100 to 20000 becomes 8192 to 16384.
    const uintptr_t from = (reinterpret_cast<uintptr_t>(begin) + kPage - 1) & ~(kPage - 1);
    const uintptr_t to = reinterpret_cast<uintptr_t>(end) & ~(kPage - 1);
    if (to > from)
        ::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
}

// A slot holds the object or, while free, the link to the next free one.
size_t slotSize(size_t objectSize, size_t alignment)
{
    const size_t size = std::max(objectSize, sizeof(void*));
    return (size + alignment - 1) / alignment * alignment;
}

} // namespace

BlockRoom::BlockRoom(size_t objectSize, size_t alignment)
    : slot_(slotSize(objectSize, std::max(alignment, alignof(void*)))),
      alignment_(std::max(alignment, alignof(void*)))
{
}

BlockRoom::~BlockRoom() { releaseBlocks(); }

void* BlockRoom::take()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (free_) {
        FreeSlot* slot = free_;
        free_ = slot->next;
        ++live_;
        return slot;
    }
    if (!next_ || next_ + slot_ > end_)
        newBlock();
    if (next_ + slot_ > faulted_) {
        char* const until = std::min(end_, faulted_ + kFaultRunBytes);
        faultIn(faulted_, until);
        faulted_ = until;
    }
    void* room = next_;
    next_ += slot_;
    ++live_;
    return room;
}

void BlockRoom::give(void* room) noexcept
{
    if (!room)
        return;
    std::lock_guard<std::mutex> lock(mutex_);
    FreeSlot* slot = static_cast<FreeSlot*>(room);
    // The link overwrites the slot's first bytes, so the object must already be destroyed.
    slot->next = free_;
    free_ = slot;
    if (--live_ == 0)
        releaseBlocks();
}

size_t BlockRoom::liveCount() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return live_;
}

size_t BlockRoom::blockCount() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return blocks_.size();
}

void BlockRoom::newBlock()
{
    // Reserving first keeps push_back from throwing, which would leak the new block.
    blocks_.reserve(blocks_.size() + 1);
    char* block = static_cast<char*>(::operator new(kBlockBytes, std::align_val_t(alignment_)));
    blocks_.push_back(block);
    next_ = block;
    faulted_ = block;
    // Whole slots only: 262144 bytes in slots of 24 end at 262128.
    end_ = block + kBlockBytes / slot_ * slot_;
}

void BlockRoom::releaseBlocks() noexcept
{
    for (void* block : blocks_)
        ::operator delete(block, std::align_val_t(alignment_));
    blocks_.clear();
    free_ = nullptr;
    next_ = faulted_ = end_ = nullptr;
}

void* takeRoom(BlockRoom& room, size_t ownSize, size_t size)
{
    if (kOwnRoom && size == ownSize)
        return room.take();
    return ::operator new(size);
}

void giveRoom(BlockRoom& room, size_t ownSize, void* object, size_t size) noexcept
{
    // `size` must equal the one given to takeRoom, or the memory goes back to the wrong allocator.
    if (kOwnRoom && size == ownSize)
        room.give(object);
    else
        ::operator delete(object);
}
