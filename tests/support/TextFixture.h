#pragma once
// A label with texts on it, optionally bound to one of the shipped virtual label printers: the
// driver supervisor with its records, the label's printer device context and its resolution.

#include "outside/vprint/TVoraBasePrinter.h"
#include "platform/DeviceCaps.h"
#include "platform/TPrintDC.h"
#include "printer/TSVisor.h"
#include "support/ObjectFixture.h"
#include "support/ShippedLabelPrinters.h"
#include "text/TFontCache.h"
#include "text/TText.h"

class TextFixture : public ObjectFixture {
protected:
  void SetUp() override {
    ObjectFixture::SetUp();
    FontCache.Clear();
  }
  void TearDown() override {
    label.SetPrnDC(nullptr);
    FontCache.Clear();
    ObjectFixture::TearDown();
  }

  void bindPrinter(const QString& name) { bindPrinter(name, printers); }
  void bindPrinter(const QString& name, ShippedLabelPrinters& source) {
    source.bind(label.GetSupervisor(), name);
    TVoraBasePrinter* printer = label.GetSupervisor().GetPrinter();
    ASSERT_NE(printer, nullptr);
    label.SetPrnDC(TVoraBasePrinter::CreatePrintDC(printer->GetSetup()));
    ASSERT_NE(label.GetPrnDC(), nullptr);
    const TPrintDC& dc = *label.GetPrnDC();
    label.SetRes(dc.GetDeviceCaps(DeviceCaps::LOGPIXELSX), dc.GetDeviceCaps(DeviceCaps::LOGPIXELSY));
  }

  // A text at (1000, 1000) in "Liberation Sans" at 10 points.
  TText* addText(const TVoraContents& contents, const QString& face = QStringLiteral("Liberation Sans")) {
    auto* text = new TText(&label, label.IncObjectCount(), 1000, 1000);
    text->LogFont.SetFaceName(face);
    text->Contents = contents;
    label.AttachObject(text);
    return text;
  }

  // Looks the font up on the label's printer and lays the text out.
  static void layOut(TText& text) {
    text.GetLimits();
    text.SetupSizes(false);
    text.Update();
  }

  ShippedLabelPrinters printers;
};
