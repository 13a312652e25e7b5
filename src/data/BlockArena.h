#pragma once
// Hands out runs of default-made values from blocks it owns and never moves
// or frees before it dies: the item type database keeps its types, frames
// and images so, in a few large allocations instead of one per value.
// Values are made as they are handed out, so memory is written once. An
// arena told to leave its values is for values whose destructor has nothing
// to do unless their owner destroys them itself.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

template <typename T> class BlockArena
{
public:
    enum Ending { DestroyValues, LeaveValues };
    explicit BlockArena(size_t blockSize, Ending ending = DestroyValues) : m_blockSize(blockSize), m_ending(ending) {}
    BlockArena(const BlockArena &) = delete;
    BlockArena &operator=(const BlockArena &) = delete;
    ~BlockArena()
    {
        if (!std::is_trivially_destructible<T>::value && m_ending == DestroyValues)
            for (Block &block : m_blocks)
                for (size_t i = 0; i < block.used; ++i)
                    block.values()[i].~T();
    }

    // n values next to each other (n may exceed the block size).
    T *Allocate(size_t n)
    {
        if (m_blocks.empty() || m_blocks.back().size - m_blocks.back().used < n) {
            const size_t size = std::max(n, m_blockSize);
            m_blocks.push_back(Block{std::unique_ptr<Storage[]>(new Storage[size]), size, 0});
        }
        Block &block = m_blocks.back();
        T *run = block.values() + block.used;
        for (size_t i = 0; i < n; ++i)
            new (run + i) T();
        block.used += n;
        return run;
    }

private:
    using Storage = std::aligned_storage_t<sizeof(T), alignof(T)>;
    struct Block
    {
        std::unique_ptr<Storage[]> storage;
        size_t size;
        size_t used;
        T *values() { return std::launder(reinterpret_cast<T *>(storage.get())); }
    };

    size_t m_blockSize;
    Ending m_ending;
    std::vector<Block> m_blocks;
};
