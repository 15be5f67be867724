#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

// Room for many objects of one size that come and go together, as the items and tours of
// the print-order trees do: carved from large blocks whose fresh pages are faulted in a
// run at a time (one call for 16 pages instead of a page fault each), reused as objects
// are given back, and the blocks freed when the last object goes. Safe to use from several
// threads.
class BlockRoom {
public:
    BlockRoom(size_t objectSize, size_t alignment);
    BlockRoom(const BlockRoom&) = delete;
    BlockRoom& operator=(const BlockRoom&) = delete;
    ~BlockRoom();

    // Room for one object, not initialised; std::bad_alloc when no block can be had.
    void* take();
    // Room from `take`, free again.
    void give(void* room) noexcept;

    size_t liveCount() const;
    size_t blockCount() const;

    static constexpr size_t kBlockBytes = size_t(256) << 10;
    static constexpr size_t kFaultRunBytes = size_t(64) << 10;

private:
    struct FreeSlot {
        FreeSlot* next;
    };

    void newBlock();
    void releaseBlocks() noexcept;

    const size_t slot_;
    const size_t alignment_;
    mutable std::mutex mutex_;
    std::vector<void*> blocks_;
    FreeSlot* free_ = nullptr;
    char* next_ = nullptr;      // the newest block's first slot never taken
    char* faulted_ = nullptr;   // the newest block is faulted in below this
    char* end_ = nullptr;       // end of the newest block's slots
    size_t live_ = 0;
};

// Class-specific allocation on a room: an object of `ownSize` bytes comes from `room`,
// any other size (a derived class) from the heap, and so does everything in builds with
// the address checker, which then sees each object on its own.
void* takeRoom(BlockRoom& room, size_t ownSize, size_t size);
void giveRoom(BlockRoom& room, size_t ownSize, void* object, size_t size) noexcept;

// The room of class T's objects. Never destroyed: objects of records that outlive the
// program's statics still go back to it.
template <class T>
BlockRoom& roomOf()
{
    static BlockRoom* const room = new BlockRoom(sizeof(T), alignof(T));
    return *room;
}

// T's class-specific operator new and delete on its room.
template <class T>
void* takeRoom(size_t size)
{
    return takeRoom(roomOf<T>(), sizeof(T), size);
}

template <class T>
void giveRoom(void* object, size_t size) noexcept
{
    giveRoom(roomOf<T>(), sizeof(T), object, size);
}
