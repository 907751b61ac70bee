#pragma once
// The program-wide formats as the program's start makes them: those of its system folder (the
// shipped FORMATS.DEF) and, where the barcode engine is made first, the engine's; in place of the
// test program's while the fixture lives, those before coming back after. A label bound to a printer
// without formats of its own (an office printer) finds a variable's format among them.

#include "core/Globals.h"
#include "outside/barcode/TBarServerBase.h"
#include "variables/TFormat.h"

#include <gtest/gtest.h>

class ShippedFormats {
public:
  ShippedFormats() {
    saved_.swap(GlobFormats);
    EXPECT_TRUE(LoadGlobFormats(QStringLiteral(TANDREL_SOURCE_DIR "/data/system/FORMATS.DEF")));
    if (BarServerBase)
      AddPrinterFormats(*BarServerBase);
  }
  ~ShippedFormats() { saved_.swap(GlobFormats); }
  ShippedFormats(const ShippedFormats&) = delete;
  ShippedFormats& operator=(const ShippedFormats&) = delete;

private:
  TFormats saved_;
};
