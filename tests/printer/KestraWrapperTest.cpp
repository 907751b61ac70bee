// The media layouts of one maker's printers, none of which is served here: no printer answers as
// one of them, and a layout record a label brings is kept for its printer.
#include "printer/TKestraWrapper.h"

#include <gtest/gtest.h>

namespace {

TEST(KestraWrapper, NoPrinterIsAMediaLayoutPrinter) {
  TKestraWrapper wrapper;
  TPoint extent(7, 7);
  EXPECT_FALSE(wrapper.GetMinExtent(QStringLiteral("Tandrel Thermal 203"), nullptr, extent));
  EXPECT_FALSE(wrapper.GetMaxExtent(QStringLiteral("Tandrel Thermal 203"), nullptr, extent));
  EXPECT_EQ(extent, TPoint(7, 7));
  EXPECT_FALSE(wrapper.IsCustomCorvaneLayout(256, QStringLiteral("Tandrel Thermal 203"), nullptr));
  EXPECT_EQ(wrapper.GetCorvaneMediaLayoutInf(QStringLiteral("Tandrel Thermal 203")), nullptr);
}

TEST(KestraWrapper, KeepsTheLatestLayoutOfEachPrinter) {
  TKestraWrapper wrapper;
  tag_KRDM_MediaLayoutInf first;
  first.Head[0] = 32;
  first.Layout[9] = -5;
  first.Flags[1] = 0xFFFF;
  tag_KRDM_MediaLayoutInf second = first;
  second.Layout[0] = 1200;
  wrapper.LoadCorvaneMediaLayout(QStringLiteral("A"), first);
  wrapper.LoadCorvaneMediaLayout(QStringLiteral("B"), first);
  wrapper.LoadCorvaneMediaLayout(QStringLiteral("A"), second);
  ASSERT_NE(wrapper.GetCorvaneMediaLayoutInf(QStringLiteral("A")), nullptr);
  EXPECT_EQ(*wrapper.GetCorvaneMediaLayoutInf(QStringLiteral("A")), second);
  EXPECT_EQ(*wrapper.GetCorvaneMediaLayoutInf(QStringLiteral("B")), first);
  EXPECT_EQ(wrapper.GetCorvaneMediaLayoutInf(QStringLiteral("C")), nullptr);
}

}  // namespace
