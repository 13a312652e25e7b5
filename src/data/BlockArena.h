#pragma once
// Hands out room from blocks it owns and never moves or frees before it
// dies: the item type database keeps each type with its frames and images
// so, side by side in a few large allocations instead of one per value.
// Whoever asks for room makes its values there, written once; the arena
// never destroys them (a value with something to free is destroyed by its
// owner before the arena dies).

#include <cstddef>
#include <memory>
#include <vector>

class BlockArena
{
public:
    // Every room starts at this alignment; values needing more are not kept
    // here. Sixteen: the item types' sixteen-byte groups, written at once,
    // then never straddle two cache lines.
    static constexpr size_t kAlign = 16;

    explicit BlockArena(size_t blockBytes) : m_blockBytes(blockBytes) {}
    BlockArena(const BlockArena &) = delete;
    BlockArena &operator=(const BlockArena &) = delete;

    // Room for that many bytes, next to the last room given while the block
    // lasts; a request larger than a block gets a block of its own.
    void *Room(size_t bytes)
    {
        bytes = (bytes + kAlign - 1) & ~(kAlign - 1);
        if (size_t(m_end - m_next) < bytes)
            StartBlock(bytes);
        unsigned char *room = m_next;
        m_next += bytes;
        return room;
    }

private:
    void StartBlock(size_t bytes)
    {
        const size_t size = bytes > m_blockBytes ? bytes : m_blockBytes;
        m_blocks.emplace_back(new unsigned char[size]);
        m_next = m_blocks.back().get();
        m_end = m_next + size;
    }

    size_t m_blockBytes;
    std::vector<std::unique_ptr<unsigned char[]>> m_blocks;
    unsigned char *m_next = nullptr;
    unsigned char *m_end = nullptr;
};
