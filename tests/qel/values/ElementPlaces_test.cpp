// The places of the arrays whose elements handles designate: after any mix
// of arrays made, given element handles, grown, shrunk and destroyed, the
// handles of live arrays whose elements stay where they were are in place,
// and every handle of a destroyed array is known as gone, however often
// the table of owners grew.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "values/Owners.h"
#include "values/QelTypedArrays.h"

namespace {

struct Kept {
    QelPtr handle;
    std::size_t array;   // index into the arrays made
};

}  // namespace

TEST(ElementPlaces, HandlesAreInPlaceUntilTheirArrayGoesAndGoneAfter)
{
    std::mt19937 random(11);
    std::vector<std::unique_ptr<QelLongArray>> arrays;
    std::vector<bool> alive;
    std::vector<bool> changed;   // shrunk or moved since its first handle
    std::vector<Kept> kept;
    for (int step = 0; step < 20000; ++step) {
        const unsigned what = random() % 10;
        if (what < 4 || arrays.empty()) {
            // Past a thousand live arrays at times, so that the table grows.
            arrays.push_back(std::make_unique<QelLongArray>(1 + random() % 8));
            alive.push_back(true);
            changed.push_back(false);
            continue;
        }
        const std::size_t i = random() % arrays.size();
        if (!alive[i])
            continue;
        QelLongArray& array = *arrays[i];
        if (what < 7) {
            kept.push_back(Kept{array.GetPtr(static_cast<uint32_t>(random() % array.Size())), i});
        } else if (what < 8) {
            // A grow that moves the elements, or a shrink.
            array.Resize(random() % 2 ? array.Size() * 4 : 1);
            changed[i] = true;
        } else if (random() % 3 != 0) {
            arrays[i].reset();
            alive[i] = false;
        }
        if (step % 1000 != 999)
            continue;
        for (const Kept& k : kept) {
            QelPtr handle = k.handle;
            ASSERT_TRUE(IsElementsOwner(handle.owner));
            if (!alive[k.array]) {
                ASSERT_FALSE(IsLiveHandle(handle)) << "step " << step;
                ASSERT_EQ(nullptr, handle.Current().ptr) << "step " << step;
            } else if (!changed[k.array]) {
                ASSERT_TRUE(InPlace(handle.ptr, handle.owner)) << "step " << step;
                ASSERT_EQ(handle.ptr, handle.Current().ptr) << "step " << step;
            } else {
                ASSERT_TRUE(IsLiveHandle(handle)) << "step " << step;
            }
        }
    }
}
