// The name list on a heap that refuses to grow: what was listed stays listed and ended, and an
// adapter goes in whole or not at all.

#include "name_list.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "hvxwioc/hvxwioc.h"
#include "library_machine.h"

namespace hvxwioc::testing {
namespace {

using ::testing::ElementsAre;

// A heap whose grows succeed `grows_left` times, then fail; it counts what is still allocated.
struct CountingHeap {
    int grows_left = 0;
    int blocks = 0;

    static void* Grow(void* heap, void* block, std::size_t bytes) {
        auto& self = *static_cast<CountingHeap*>(heap);
        if (self.grows_left-- <= 0) {
            return nullptr;
        }
        self.blocks += block ? 0 : 1;
        return std::realloc(block, bytes);
    }
    static void Release(void* heap, void* block) {
        --static_cast<CountingHeap*>(heap)->blocks;
        std::free(block);
    }
    NameHeap Heap() { return {&Grow, &Release, this}; }
};

struct GrowCase {
    const char* what;
    int grows;  // before the heap refuses; each text appended grows the block once
    ULONG count;
    std::vector<std::string> texts;
};

TEST(NameListTest, AFailedGrowKeepsTheWholeAdaptersListedAndEndsTheList) {
    const GrowCase cases[] = {
        {"everything fits", 6, 3, {"A", "a", "B", "b", "C", "c", ""}},
        {"the third adapter's description", 5, 2, {"A", "a", "B", "b", ""}},
        {"the third adapter's name", 4, 2, {"A", "a", "B", "b", ""}},
        {"the second adapter's description", 3, 1, {"A", "a", ""}},
        {"the first adapter's name", 0, 0, {}},
    };
    for (const GrowCase& c : cases) {
        CountingHeap heap{c.grows};
        {
            NameList list(false, heap.Heap());
            for (const char* adapter : {"A", "B", "C"}) {
                const std::string name = adapter;
                if (!list.AppendAdapter(name, std::string(1, static_cast<char>(name[0] + 32)),
                                        "")) {
                    break;
                }
            }
            ULONG count = 0xEE, size = 0xEE;
            LPSTR taken = list.Take(&count, &size);
            EXPECT_EQ(count, c.count) << c.what;
            EXPECT_THAT(TextsOf(taken, size), ::testing::ElementsAreArray(c.texts)) << c.what;
            EXPECT_EQ(taken == nullptr, c.count == 0) << c.what;
            if (taken) {
                CountingHeap::Release(&heap, taken);
            }
        }
        EXPECT_EQ(heap.blocks, 0) << c.what;
    }
}

TEST(NameListTest, ListedNamesCompareWithoutCaseOverTheirFirstCharactersWhenAsked) {
    NameList list(true);
    ASSERT_TRUE(list.AppendAdapter("HVXWNDS1", "one", "path"));
    EXPECT_TRUE(list.Lists("hvxwnds1"));
    EXPECT_FALSE(list.Lists("HVXWNDS"));
    EXPECT_TRUE(list.Lists("hvxwNDS9", 4));
    ULONG count = 0, size = 0;
    MacFreeNames(list.Take(&count, &size));
}

// A list is read no further than its size, whatever its count says.
TEST(NameListTest, AdaptersAreReadWithinTheListsSize) {
    const char list[] = {'A', 0, 'a', 0, 'B', 0, 'b'};
    const std::vector<ListedAdapter> adapters = AdaptersOf(list, 5, sizeof list, false);
    ASSERT_EQ(adapters.size(), 2u);
    EXPECT_EQ(adapters[1].description, "b");
}

}  // namespace
}  // namespace hvxwioc::testing
