#include "engine/id_slot_map.h"

#include <gtest/gtest.h>

#include <random>
#include <unordered_map>

// Ids come in increasing order and leave in any order, as the nodes of a search do; the map
// must agree with a plain map at every step, through its growth and its erasures.
TEST(IdSlotMap, AgreesWithAPlainMapUnderRandomInsertionsAndErasures)
{
    IdSlotMap map;
    std::unordered_map<int, int> model;
    std::mt19937 random(12);
    int nextId = 0;
    for (int step = 0; step < 100000; ++step) {
        if (model.empty() || random() % 3 != 0) {
            const int slot = static_cast<int>(random() % 1000);
            map.insert(nextId, slot);
            model[nextId] = slot;
            ++nextId;
        } else {
            const int id = static_cast<int>(random() % nextId);
            map.erase(id);
            model.erase(id);
        }
        if (step % 4999 == 0)
            for (int id = 0; id < nextId; ++id) {
                const auto it = model.find(id);
                ASSERT_EQ(map.find(id), it == model.end() ? -1 : it->second) << "step " << step << " id " << id;
            }
    }
    EXPECT_EQ(map.size(), model.size());
    map.clear();
    EXPECT_EQ(map.find(0), -1);
    EXPECT_EQ(map.size(), 0u);
}
