#include <gtest/gtest.h>

#include <deque>
#include <random>

#include "game/rewind/RingDeque.h"

namespace {

using game::RingDeque;

template <class T>
void expect_same(const RingDeque<T>& ring, const std::deque<T>& model) {
    ASSERT_EQ(ring.size(), model.size());
    for (std::size_t i = 0; i < model.size(); ++i) ASSERT_EQ(ring[i], model[i]) << "at " << i;
}

// Both ends used in the pattern the recorders use (front in / back out, back
// in / front out), wrapping around the storage many times and growing from
// a full buffer in the middle of a wrap, checked against std::deque.
TEST(RingDeque, MatchesADequeThroughWrapsAndGrowth) {
    RingDeque<int> ring(8);
    std::deque<int> model;
    std::mt19937 rng(7);
    for (int i = 0; i < 20000; ++i) {
        const int op = int(rng() % 6);
        if (op == 0 || op == 4) {
            ring.push_back(i);
            model.push_back(i);
        } else if (op == 1 || op == 5) {
            ring.push_front(i);
            model.push_front(i);
        } else if (op == 2 && !model.empty()) {
            ring.pop_front();
            model.pop_front();
        } else if (op == 3 && !model.empty()) {
            ring.pop_back();
            model.pop_back();
        }
        if (i % 97 == 0) expect_same(ring, model);
    }
    expect_same(ring, model);
    ASSERT_FALSE(model.empty());
    EXPECT_EQ(ring.front(), model.front());
    EXPECT_EQ(ring.back(), model.back());
}

TEST(RingDeque, KeepsItsStorageOnceLargeEnough) {
    RingDeque<int> ring(300);
    const auto cap = ring.capacity();
    EXPECT_GE(cap, 300u);
    for (int i = 0; i < 100000; ++i) {
        ring.push_back(i);
        if (ring.size() > 299) ring.pop_front();
    }
    EXPECT_EQ(ring.capacity(), cap);
    EXPECT_EQ(ring.size(), 299u);
    EXPECT_EQ(ring.front(), 100000 - 299);
    EXPECT_EQ(ring.back(), 99999);

    ring.clear();
    EXPECT_TRUE(ring.empty());
    ring.push_front(5);
    EXPECT_EQ(ring.front(), 5);
    EXPECT_EQ(ring.back(), 5);
}

}  // namespace
