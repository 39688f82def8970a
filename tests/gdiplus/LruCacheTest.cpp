// The byte-bounded cache behind the drawing layer's picture and layout caches: what leaves first, and what is
// never kept.

#include "internal/LruCache.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace travik_test {
namespace {

using Gdiplus::detail::LruCache;

TEST(LruCacheTest, TheLeastRecentlyUsedLeaveFirstAndTheBudgetHolds) {
    LruCache<std::unique_ptr<int>> cache(100);
    ASSERT_NE(cache.Insert("a", std::make_unique<int>(1), 40), nullptr);
    ASSERT_NE(cache.Insert("b", std::make_unique<int>(2), 40), nullptr);
    ASSERT_NE(cache.Find("a"), nullptr);  // a is now the most recently used
    ASSERT_NE(cache.Insert("c", std::make_unique<int>(3), 40), nullptr);
    EXPECT_EQ(cache.Find("b"), nullptr) << "b was used least recently";
    ASSERT_NE(cache.Find("a"), nullptr);
    EXPECT_EQ(**cache.Find("a"), 1);
    EXPECT_EQ(cache.Bytes(), 80u);

    // A new value under a kept key replaces the old one and its size.
    ASSERT_NE(cache.Insert("a", std::make_unique<int>(4), 10), nullptr);
    EXPECT_EQ(**cache.Find("a"), 4);
    EXPECT_EQ(cache.Bytes(), 50u);
    EXPECT_EQ(cache.Size(), 2u);

    // A value bigger than the budget is not kept and evicts nothing.
    EXPECT_EQ(cache.Insert("huge", std::make_unique<int>(5), 101), nullptr);
    EXPECT_EQ(cache.Size(), 2u);
    EXPECT_LE(cache.Bytes(), cache.Budget());

    cache.Clear();
    EXPECT_EQ(cache.Size(), 0u);
    EXPECT_EQ(cache.Bytes(), 0u);
    EXPECT_EQ(cache.Find("c"), nullptr);
}

}  // namespace
}  // namespace travik_test
