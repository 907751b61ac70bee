// The job record's comma form, as the quick-print dialog server is given it.

#include "printing/TProdInfo.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The whole text is compared, so a renamed, moved or added item or a changed default fails here;
// an empty slot still writes its name and equals sign.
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
  std::strcpy(job.CurrentPrintSlot, "Slot \"A\"");
  const QString text = job.GetProdInfoData();
  EXPECT_TRUE(text.startsWith(QStringLiteral("SkipLabels=-1,")));
  // Flags are written in decimal, so 0x80 reads 128.
  EXPECT_TRUE(text.contains(QStringLiteral(",SetupFlags=128,")));
  // The quotes enclose the name as well as the value, and inner quotes are doubled: the three at
  // the end are the doubled one after A and the closing one.
  EXPECT_TRUE(text.contains(QStringLiteral(",\"CurrentPrintSlot=Slot \"\"A\"\"\",bSavePrintMode=0,")));
  EXPECT_TRUE(text.endsWith(QStringLiteral(",ClearValuesAfterPrint=1")));
}

}  // namespace
