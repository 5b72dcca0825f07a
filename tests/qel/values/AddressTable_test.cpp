// The address table behind the live-value and live-path lists: after any
// mix of listing, retagging and unlisting, exactly the addresses still
// listed are found, with their last tag, however the runs of colliding
// slots were closed up and however often the table grew.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <unordered_map>

#include "values/AddressTable.h"

TEST(AddressTable, FindsExactlyWhatIsListedAfterEveryChange)
{
    // Kept to the end of the process like the program's own tables, whose
    // slots are never freed.
    static AddressTable table;
    std::unordered_map<const void*, unsigned char> expected;
    std::mt19937 random(7);
    // Addresses from a small pool, 16 bytes apart as objects lie, so that
    // runs collide, grow past several doublings and are erased from the middle.
    const auto address = [&](uint32_t i) { return reinterpret_cast<const void*>(uintptr_t{0x10000} + 16u * i); };
    for (int step = 0; step < 200000; ++step) {
        const void* a = address(random() % 3000);
        const unsigned char tag = static_cast<unsigned char>(random() % 3);
        if (random() % 3 == 0) {
            table.Erase(a);
            expected.erase(a);
        } else {
            table.Set(a, tag);
            expected[a] = tag;
        }
        if (step % 5000 == 0 || step == 199999) {
            for (uint32_t i = 0; i < 3000; ++i) {
                const auto it = expected.find(address(i));
                const unsigned char* found = table.Find(address(i));
                ASSERT_EQ(found != nullptr, it != expected.end()) << "step " << step << " address " << i;
                if (found) {
                    ASSERT_EQ(*found, it->second);
                }
            }
        }
    }
    EXPECT_EQ(table.Find(nullptr), nullptr);
    table.Set(nullptr, 1);   // null is never listed
    EXPECT_EQ(table.Find(nullptr), nullptr);
}
