#include "Platform/Win32/Process.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdlib>
#include <cstring>

namespace
{

// A block of a few MiB, the size of a driver's buffer storage, comes from the
// heap and stays with it when it is freed, so that the next frame's block of
// that size faults no page in.
TEST(Process, FreedHeapMemoryStaysForTheNextFrame)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator replaces the heap";
#else
    platform::KeepFreedHeapMemory();
    constexpr size_t kBlock = 6u << 20;
    const struct mallinfo2 before = mallinfo2();
    void* block = std::malloc(kBlock);
    ASSERT_NE(block, nullptr);
    std::memset(block, 1, kBlock);
    const struct mallinfo2 held = mallinfo2();
    EXPECT_EQ(held.hblkhd, before.hblkhd) << "the block was mapped on its own";
    std::free(block);
    const struct mallinfo2 after = mallinfo2();
    EXPECT_EQ(after.arena, held.arena) << "the heap gave the block back";
#endif
}

} // namespace
