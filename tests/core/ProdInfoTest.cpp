// The job record's two text forms: the comma form the quick-print dialog server is given, and the
// line form in which records are copied and stored.

#include "core/TProdInfo.h"

#include <gtest/gtest.h>

#include <QList>
#include <QByteArray>

namespace {

// The whole text is compared, so a renamed, moved or added key fails here. An empty slot still
// writes its key, with nothing after the equals sign.
TEST(ProdInfoText, DefaultsInTheFixedOrder) {
  EXPECT_EQ(TProdInfo().GetProdInfoData(),
            QStringLiteral("SkipLabels=0,NumberOfLabelSets=1,ProdKind=0,Quantity=1,nCopies=1,SetupFlags=0,"
                           "PrintToFile=0,CanSendRFIDDataToPrinter=1,bUsesRFID=0,UseCurrProdInfo=0,PagesSet=0,"
                           "CurrentTab=0,CurrentPrintType=0,CurrentPrintSlot=,bSavePrintMode=0,"
                           "ClearValuesAfterPrint=0"));
}

TEST(ProdInfoText, QuotesWholeItemsWithBlanksCommasOrQuotes) {
  TProdInfo job;
  job.SkipLabels = -1;
  job.SetupFlags = 0x80;
  job.ClearValuesAfterPrint = true;
  job.SetPrintSlot("Slot \"A\"");
  const QString text = job.GetProdInfoData();
  EXPECT_TRUE(text.startsWith(QStringLiteral("SkipLabels=-1,")));
  EXPECT_TRUE(text.contains(QStringLiteral(",SetupFlags=128,")));
  // The quotes enclose the key together with its value, and each quote inside is doubled, so Slot
  // "A" ends in three quotes: two for the inner one and one that closes the item.
  EXPECT_TRUE(text.contains(QStringLiteral(",\"CurrentPrintSlot=Slot \"\"A\"\"\",bSavePrintMode=0,")));
  EXPECT_TRUE(text.endsWith(QStringLiteral(",ClearValuesAfterPrint=1")));
}

TEST(ProdInfoText, LineFormHasOneUnquotedLinePerKey) {
  TProdInfo job;
  job.SetPrintSlot("Slot \"A\"");
  // Splitting at LF alone leaves the CR on each piece, where the loop below can check it.
  const QList<QByteArray> lines = job.GetProdInfoDataForStore().split('\n');
  // Sixteen lines each ending in CR LF, and nothing after the last.
  ASSERT_EQ(lines.size(), 17);
  EXPECT_TRUE(lines.last().isEmpty());
  for (int i = 0; i < 16; ++i)
    EXPECT_TRUE(lines[i].endsWith('\r')) << i;
  EXPECT_EQ(lines[0], "SkipLabels=0\r");
  // Here a line end separates the items, so blanks and quotes in the value are written as they
  // are.
  EXPECT_EQ(lines[13], "CurrentPrintSlot=Slot \"A\"\r");
  EXPECT_EQ(TProdInfo().GetProdInfoDataForStore().split('\n')[13], "CurrentPrintSlot=\r");
}

// The source gives every stored key except ProdKind a value unlike its default, so a key lost on
// the way shows when the two texts are compared.
TEST(ProdInfoText, ACopyThroughTheLineFormKeepsTheTargetsRunPosition) {
  TProdInfo source;
  source.SkipLabels = 3;
  source.NumberOfLabelSets = 2;
  source.Quantity = 40;
  source.nCopies = 2;
  source.SetupFlags = 0x80;
  source.PrintToFile = true;
  source.CanSendRFIDDataToPrinter = false;
  source.bUsesRFID = true;
  source.UseCurrProdInfo = true;
  source.PagesSet = true;
  source.CurrentTab = 2;
  source.CurrentPrintType = 1;
  source.SetPrintSlot("Slot A");
  source.bSavePrintMode = true;
  source.ClearValuesAfterPrint = true;
  TProdInfo target;
  // These six fields belong to a run in progress and have no key in the text. Values other than
  // zero reveal a reader that resets the whole record.
  target.PrintedCount = 7;
  target.CurrentPage = 2;
  target.PageStartCount = 4;
  target.SkippedLabels = 1;
  target.CurrentLabelSet = 2;
  target.RunFlags = 1;
  target.SetProdInfoData(source.GetProdInfoDataForStore());
  EXPECT_EQ(target.GetProdInfoDataForStore(), source.GetProdInfoDataForStore());
  EXPECT_EQ(target.PrintedCount, 7);
  EXPECT_EQ(target.CurrentPage, 2);
  EXPECT_EQ(target.PageStartCount, 4);
  EXPECT_EQ(target.SkippedLabels, 1);
  EXPECT_EQ(target.CurrentLabelSet, 2);
  EXPECT_EQ(target.RunFlags, 1);
}

TEST(ProdInfoText, ReadingTheLineForm) {
  struct Case {
    const char* name;
    QByteArray text;
    int prodKind;
    bool unlimited;
    int skip;
    int copies;
    QByteArray slot;
  };
  const QByteArray longSlot(300, 'x');
  const Case cases[] = {
      // A missing key keeps its field, except the slot, which it empties.
      {"MissingKeysKeepTheirFields", "Quantity=5\r\n", 0, false, 2, 3, ""},
      {"EmptyValuesKeepTheirFields", "SkipLabels=\r\nnCopies=\r\nCurrentPrintSlot=Kept\r\n", 0, false, 2, 3,
       "Kept"},
      {"UnlimitedFollowsTheKind", "ProdKind=1\r\n", 1, true, 2, 3, ""},
      {"AVariableQuantityIsLimited", "ProdKind=2\r\n", 2, false, 2, 3, ""},
      {"LongSlotKeeps259Characters", "CurrentPrintSlot=" + longSlot + "\r\n", 0, false, 2, 3,
       longSlot.left(259)},
      // Values a run could not use are read safely.
      {"NegativeSkipReadsAsNone", "SkipLabels=-5\r\n", 0, false, 0, 3, ""},
      {"NoCopiesReadAsOne", "nCopies=0\r\n", 0, false, 2, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The starting values differ from the defaults, so an expected skip of 2 or copy count of 3
    // means the field was kept, while 0 or 1 means the text changed it.
    TProdInfo job;
    job.SkipLabels = 2;
    job.nCopies = 3;
    // The flag starts true and still ends false in the cases without a ProdKind key: it is worked
    // out again from the kind after reading, and among the kinds tried only 1 makes it true.
    job.bUnlimited = true;
    job.SetPrintSlot("Old");
    job.SetProdInfoData(c.text);
    EXPECT_EQ(job.ProdKind, c.prodKind);
    EXPECT_EQ(job.bUnlimited, c.unlimited);
    EXPECT_EQ(job.SkipLabels, c.skip);
    EXPECT_EQ(job.nCopies, c.copies);
    EXPECT_EQ(job.GetPrintSlot(), c.slot);
  }
}

TEST(ProdInfoText, ASlotNameCannotAddKeysToTheLineForm) {
  TProdInfo job;
  // Setting the slot drops the line break. If it stayed, the stored text would gain a second
  // Quantity line and the copy could read 999 from it.
  job.SetPrintSlot("A\r\nQuantity=999");
  EXPECT_EQ(job.GetPrintSlot(), "AQuantity=999");
  TProdInfo copy;
  copy.SetProdInfoData(job.GetProdInfoDataForStore());
  EXPECT_EQ(copy.Quantity, 1);
  // The value itself holds an equals sign, so a stored line must be split at its first one only.
  EXPECT_EQ(copy.GetPrintSlot(), "AQuantity=999");
}

TEST(ProdInfoText, TheSkipOfARunStaysOnItsFirstPage) {
  TProdInfo job;
  // With 8 labels to a page, 3 and 7 fit and are returned unchanged. A skip of 8 would use up the
  // page and gives 0, and 20 also gives 0, not the remainder 4. Negative skips count as none.
  for (const auto& [skip, onPage] : {std::pair{-5, 0}, {0, 0}, {3, 3}, {7, 7}, {8, 0}, {20, 0}}) {
    job.SkipLabels = skip;
    EXPECT_EQ(job.GetSkipOnPage(8), onPage) << skip;
  }
}

}  // namespace
