#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "search/table_memory.h"
#include "tests/unit/memory_helpers.h"

namespace {

// A block of 9 MB and a few bytes: several ranges of 2 MB pages and a short last one.
constexpr size_t ODD_BYTES = (size_t(9) << 20) + 24;

TEST(TableMemory, MapsLazilyTouchingFaultsEveryPageInAndZeroingClears) {
    struct Case {
        PageSize pages;
        int workers;
    };
    const Case cases[] = {{PAGES_NORMAL, 1}, {PAGES_NORMAL, 4}, {PAGES_LARGE, 4}, {PAGES_LARGE, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pages " << c.pages << " workers " << c.workers);
        TableMemory memory = table_memory_map(ODD_BYTES, c.pages, "test");
        ASSERT_NE(memory.base, nullptr);
        EXPECT_EQ(memory.bytes, ODD_BYTES);
        EXPECT_EQ(resident_pages(memory.base, ODD_BYTES), 0u) << "nothing is faulted in before the touch";
        if (memory.pages == PAGES_LARGE) {
            EXPECT_EQ(reinterpret_cast<uintptr_t>(memory.base) % LARGE_PAGE_BYTES, 0u);
            EXPECT_EQ(memory.mapped % LARGE_PAGE_BYTES, 0u);
        }
        table_memory_touch(memory, c.workers);
        // Before anything reads the block: a read would map the zero page.
        EXPECT_EQ(resident_pages(memory.base, ODD_BYTES), pages_spanned(ODD_BYTES));
        EXPECT_TRUE(all_zero(memory.base, ODD_BYTES));

        std::memset(memory.base, 0xa5, ODD_BYTES);
        table_memory_zero(memory, c.workers);
        EXPECT_TRUE(all_zero(memory.base, ODD_BYTES)) << "every range, the short last one included";

        table_memory_unmap(memory);
        EXPECT_EQ(memory.base, nullptr);
        EXPECT_EQ(memory.bytes, 0u);
    }
}

}  // namespace
