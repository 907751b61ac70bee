/*
 * Checks the cache of measured fonts: what a new entry holds, which entry gives way when the slots
 * are full, and which parts of a key keep fonts apart. Entries are handed over as unique pointers
 * and found again by an equal key, with null for a miss.
 */
#include "text/TFontCache.h"

#include <gtest/gtest.h>

namespace {

// Different numbers give different faces; the other fields stay equal unless a test changes one,
// so a miss can be traced to that one difference.
TFontKey Key(int n, const QString& device = QStringLiteral("P1"), TSize resolution = TSize(203, 203)) {
  return TFontKey{device, resolution, QStringLiteral("Face%1").arg(n), TSize(0, 100), 0, false, false};
}

std::unique_ptr<TFCInfo> Entry(const TFontKey& key) { return std::make_unique<TFCInfo>(key); }

TEST(FontCache, ANewEntryHasUnmeasuredPrintableCharacters) {
  const TFCInfo entry(QStringLiteral("P1"));
  EXPECT_EQ(entry.CharWidths[31].abcB, 0u);
  EXPECT_EQ(entry.CharWidths[32].abcB, static_cast<uint32_t>(TFCInfo::kUnmeasured));
  EXPECT_EQ(entry.CharWidths[255].abcB, static_cast<uint32_t>(TFCInfo::kUnmeasured));
  EXPECT_EQ(entry.SubstituteChar, 0);
}

// The loop fills all 32 slots with fonts 0 to 31. Font 0 is looked up just before the next one is
// added: a cache that spared recently used entries would drop font 1 instead.
TEST(FontCache, ReplacesStrictlyFirstInFirstOut) {
  TFontCache cache;
  for (int i = 0; i < TFontCache::kSlots; ++i)
    cache.Add(Entry(Key(i)));
  ASSERT_NE(cache.Get(Key(0)), nullptr) << "looking up does not protect an entry";
  cache.Add(Entry(Key(32)));
  EXPECT_EQ(cache.Get(Key(0)), nullptr) << "the 33rd font replaces the first";
  EXPECT_NE(cache.Get(Key(1)), nullptr);
  cache.Add(Entry(Key(33)));
  EXPECT_EQ(cache.Get(Key(1)), nullptr) << "the 34th replaces the second";
  EXPECT_NE(cache.Get(Key(33)), nullptr);
  EXPECT_EQ(cache.Count(), TFontCache::kSlots);
}

TEST(FontCache, KeysTellPrintersAndResolutionsApart) {
  TFontCache cache;
  cache.Add(Entry(Key(1, QStringLiteral("P1"))));
  EXPECT_EQ(cache.Get(Key(1, QStringLiteral("P2"))), nullptr) << "another printer measures again";
  EXPECT_EQ(cache.Get(Key(1, QStringLiteral("P1"), TSize(300, 300))), nullptr)
      << "the same printer at another resolution measures in other dots";
  TFontKey bold = Key(1);
  bold.bBold = true;
  EXPECT_EQ(cache.Get(bold), nullptr);
  EXPECT_NE(cache.Get(Key(1)), nullptr);
}

// Clearing an empty cache is allowed. After the second Clear the old keys miss, and 32 new fonts
// fit before the next one replaces font 100, the oldest.
TEST(FontCache, ClearEmptiesAndStartsAgainAtTheFirstSlot) {
  TFontCache cache;
  cache.Clear();
  EXPECT_EQ(cache.Count(), 0);
  for (int i = 0; i < 5; ++i)
    cache.Add(Entry(Key(i)));
  cache.Clear();
  EXPECT_EQ(cache.Get(Key(3)), nullptr);
  for (int i = 0; i < TFontCache::kSlots; ++i)
    cache.Add(Entry(Key(100 + i)));
  cache.Add(Entry(Key(200)));
  EXPECT_EQ(cache.Get(Key(100)), nullptr) << "after Clear the ring starts at slot 0 again";
}

}  // namespace
