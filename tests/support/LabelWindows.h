#pragma once
// Label windows on Qt's offscreen platform as the application's new-view steps make them: an MDI
// client window, and for each label a document, its design view and the child frame (voraChild)
// that holds it, bound to the label with the rotation button enabled. Each label is bound to the
// shipped 203-dpi virtual label printer (its printer object too, so that it has a DEVMODE), is
// 60 x 40 mm and its screen transform makes one pixel ten label units until a test zooms.

#include "core/ResourceModule.h"
#include "label/TLabel.h"
#include "objects/TRectangle.h"
#include "outside/vprint/TVoraBasePrinter.h"
#include "platform/DeviceCaps.h"
#include "platform/KeyState.h"
#include "platform/TPrintDC.h"
#include "printer/TSVisor.h"
#include "printer/TVoraPrinter.h"
#include "printing/ui/voraClientWindow.h"
#include "storage/voraDocument.h"
#include "support/ErrorServerSandbox.h"
#include "support/ShippedLabelPrinters.h"
#include "view/voraChild.h"
#include "view/voraView.h"

#include <QApplication>
#include <QToolButton>

#include <gtest/gtest.h>

#include <list>

class LabelWindowsFixture : public ::testing::Test, protected ErrorServerSandbox {
protected:
  static constexpr const char* kPrinter = "Tandrel Thermal 203";

  struct LabelWindow {
    voraDocument document;
    voraView* view = nullptr;
    voraChild* child = nullptr;
    TLabel& label() { return *document.GetLabel(); }
  };

  void SetUp() override {
    ASSERT_TRUE(LoadResourceModule(QStringLiteral("LANGMOD32.DLL")));
    client = std::make_unique<voraClientWindow>();
    client->resize(1000, 600);
    client->show();
  }
  void TearDown() override {
    client.reset();
    for (LabelWindow& window : windows)
      window.label().SetPrnDC(nullptr);
    windows.clear();
    FreeResourceModule();
  }

  // A new label window at the client position with a client area of the size given.
  LabelWindow& open(const QPoint& at = QPoint(0, 0), const QSize& area = QSize(500, 400)) {
    LabelWindow& window = windows.emplace_back();
    TLabel& label = window.label();
    label.GetPrinter().SetVoraPrinter(QString::fromLatin1(kPrinter));
    printers.bind(label.GetSupervisor(), QString::fromLatin1(kPrinter));
    label.SetPrnDC(TVoraBasePrinter::CreatePrintDC(label.GetPrinter().GetSetup()));
    const TPrintDC& dc = *label.GetPrnDC();
    label.SetRes(dc.GetDeviceCaps(DeviceCaps::LOGPIXELSX), dc.GetDeviceCaps(DeviceCaps::LOGPIXELSY));
    label.SetNewLabel(false);
    TLabelSettings& s = label.GetSettings();
    s.LabelSizeX = 6000;
    s.LabelSizeY = 4000;
    window.child = new voraChild(*client, QStringLiteral("Label %1").arg(windows.size()));
    window.view = new voraView(window.document);
    window.child->show();
    window.child->SetClientWindow(window.view);
    window.child->GetRotateButton().setEnabled(true);
    window.child->SetLabel(&label);
    window.child->UpdateChildren(true);
    window.child->SetupUnit(label.GetUnit());
    resizeArea(*window.child, area);
    window.child->move(at);
    label.GetScreenXY().SetupRes(254, 254);
    label.GetScreenXY().SetZoomFactor(100);
    label.SetOffset(TPoint());
    QApplication::processEvents();
    return window;
  }

  // Gives the child's client area the size.
  static void resizeArea(voraChild& child, const QSize& area) {
    child.resize(child.size() - child.widget()->size() + area);
    QApplication::processEvents();
  }

  TRectangle* addBox(TLabel& label, const TLRect& r) {
    auto* box = new TRectangle(&label, label.IncObjectCount(), r.left, r.top, r.Width(), r.Height(), false, false, false);
    label.AttachObject(box);
    return box;
  }

  ShippedLabelPrinters printers;
  // The documents outlive the windows that show them.
  std::list<LabelWindow> windows;
  std::unique_ptr<voraClientWindow> client;
};
