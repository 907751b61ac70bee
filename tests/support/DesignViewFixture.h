#pragma once
// The design view on Qt's offscreen platform over a label with a box and two texts, bound to one of
// the shipped virtual label printers. The screen transform is set so that one pixel is ten label
// units (0.1 mm) and the view is not scrolled: a client point is the label point divided by ten.
// Mouse and keys go through QTest; the child frame keeps what the view shows in it.
//
//   box   (1000, 1000) - (3000, 2000)  pixels (100, 100) - (300, 200)
//   first text at (1000, 3000), second text at (4000, 3000)

#include "core/ResourceModule.h"
#include "label/TLabel.h"
#include "objects/TRectangle.h"
#include "outside/vprint/TVoraBasePrinter.h"
#include "platform/DeviceCaps.h"
#include "platform/KeyState.h"
#include "platform/TPrintDC.h"
#include "printing/ui/voraClientWindow.h"
#include "printing/voraClient.h"
#include "printer/TSVisor.h"
#include "storage/voraDocument.h"
#include "support/ErrorServerSandbox.h"
#include "support/ShippedLabelPrinters.h"
#include "support/ViewWindows.h"
#include "text/TFontCache.h"
#include "text/TText.h"
#include "view/voraView.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QTest>
#include <optional>

#include <gtest/gtest.h>

class DesignViewFixture : public ::testing::Test, protected ErrorServerSandbox {
protected:
  static constexpr int kPixelsPerLabelUnit = 10;
  // The shipped printer the label is bound to.
  static constexpr const char* kPrinter = "Tandrel Thermal 203";

  void SetUp() override {
    ASSERT_TRUE(LoadResourceModule(QStringLiteral("LANGMOD32.DLL")));
    FontCache.Clear();
    printers.bind(label().GetSupervisor(), QLatin1String(kPrinter));
    TVoraBasePrinter* printer = label().GetSupervisor().GetPrinter();
    ASSERT_NE(printer, nullptr);
    label().SetPrnDC(TVoraBasePrinter::CreatePrintDC(printer->GetSetup()));
    const TPrintDC& dc = *label().GetPrnDC();
    label().SetRes(dc.GetDeviceCaps(DeviceCaps::LOGPIXELSX), dc.GetDeviceCaps(DeviceCaps::LOGPIXELSY));
    TLabelSettings& s = label().GetSettings();
    s.LabelSizeX = 6000;
    s.LabelSizeY = 4000;
    box = new TRectangle(&label(), label().IncObjectCount(), 1000, 1000, 2000, 1000, false, false, false);
    box->Name = "Box";
    label().AttachObject(box);
    firstText = addText(TLPoint(1000, 3000), "First");
    secondText = addText(TLPoint(4000, 3000), "Second");
    view.GetViewData().SetChild(&child);
    view.resize(700, 500);
    view.show();
    label().GetScreenXY().SetupRes(254, 254);
    label().SetOffset(TPoint());
    view.setFocus();
    QApplication::processEvents();
  }

  // The view as the one child of an MDI client window that the print client prints from.
  void ShowInClient(voraClientWindow& client, voraClient& printClient) {
    client.addSubWindow(&view)->show();
    client.resize(800, 600);
    client.show();
    QApplication::processEvents();
    printClient.SetPrintViews(&client);
  }

  void TearDown() override {
    label().SetPrnDC(nullptr);
    FontCache.Clear();
    FreeResourceModule();
  }

  TLabel& label() { return *document.GetLabel(); }
  QWidget* surface() { return view.viewport(); }
  // The client point of a label point.
  static QPoint at(const TLPoint& point) {
    return QPoint(point.x / kPixelsPerLabelUnit, point.y / kPixelsPerLabelUnit);
  }
  // The label rectangle of an object in client pixels.
  static QRect shown(const TObject& object) {
    const TLRect& r = object.GetRect();
    return QRect(at(TLPoint(r.left, r.top)), at(TLPoint(r.right, r.bottom)) - QPoint(1, 1));
  }

  // The keyboard's modifiers while an event is handled, as the view and the label read them.
  struct HeldModifiers {
    explicit HeldModifiers(Qt::KeyboardModifiers modifiers) {
      KeyState::SetShiftHeld(modifiers.testFlag(Qt::ShiftModifier));
      KeyState::SetCtrlHeld(modifiers.testFlag(Qt::ControlModifier));
      KeyState::SetAltHeld(modifiers.testFlag(Qt::AltModifier));
    }
    ~HeldModifiers() {
      KeyState::SetShiftHeld(std::nullopt);
      KeyState::SetCtrlHeld(std::nullopt);
      KeyState::SetAltHeld(std::nullopt);
    }
  };

  void press(const QPoint& point, Qt::KeyboardModifiers modifiers = {}) {
    const HeldModifiers held(modifiers);
    QTest::mousePress(surface(), Qt::LeftButton, modifiers, point);
  }
  void moveTo(const QPoint& point, Qt::KeyboardModifiers modifiers = {}, Qt::MouseButtons buttons = Qt::LeftButton) {
    const HeldModifiers held(modifiers);
    QCursor::setPos(surface()->mapToGlobal(point));
    // QTest moves without buttons; the view reads the held button from the event.
    QMouseEvent event(QEvent::MouseMove, point, surface()->mapToGlobal(point), Qt::NoButton, buttons, modifiers);
    QApplication::sendEvent(surface(), &event);
  }
  void release(const QPoint& point, Qt::KeyboardModifiers modifiers = {}) {
    const HeldModifiers held(modifiers);
    QTest::mouseRelease(surface(), Qt::LeftButton, modifiers, point);
  }
  void click(const QPoint& point, Qt::KeyboardModifiers modifiers = {}) {
    press(point, modifiers);
    release(point, modifiers);
  }
  void drag(const QPoint& from, const QPoint& to, Qt::KeyboardModifiers modifiers = {}) {
    press(from, modifiers);
    moveTo(to, modifiers);
    release(to, modifiers);
  }
  void keyDown(int code, Qt::KeyboardModifiers modifiers = {}, const QString& text = {}, bool repeat = false) {
    const HeldModifiers held(modifiers);
    QKeyEvent down(QEvent::KeyPress, code, modifiers, text, repeat);
    QApplication::sendEvent(&view, &down);
  }
  void keyUp(int code, Qt::KeyboardModifiers modifiers = {}, const QString& text = {}) {
    const HeldModifiers held(modifiers);
    QKeyEvent up(QEvent::KeyRelease, code, modifiers, text);
    QApplication::sendEvent(&view, &up);
  }
  void key(int code, Qt::KeyboardModifiers modifiers = {}, const QString& text = {}) {
    keyDown(code, modifiers, text);
    keyUp(code, modifiers, text);
  }

  // The first client point of the area, row by row, where a press would start the action; (-1, -1)
  // for none.
  QPoint pointWithAction(int action, const QRect& area) {
    const TSize o = view.GetScrollerSize();
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x)
        if (label().GetAction(TPoint(x + o.cx, y + o.cy)) == action)
          return QPoint(x, y);
    return QPoint(-1, -1);
  }

  // A box without fill is picked by its edges: a point on its left edge.
  static QPoint onBoxEdge() { return QPoint(101, 150); }

  std::vector<std::string> selectedNames() {
    std::vector<std::string> names;
    for (const TObject* object : label().GetSelectedObjects())
      names.push_back(object->GetName().toStdString());
    return names;
  }

  ShippedLabelPrinters printers;
  voraDocument document;
  ChildFrame child;
  voraView view{document};
  TRectangle* box = nullptr;
  TText* firstText = nullptr;
  TText* secondText = nullptr;

private:
  TText* addText(const TLPoint& point, const QByteArray& name) {
    auto* text = new TText(&label(), label().IncObjectCount(), point.x, point.y);
    text->LogFont.SetFaceName(QStringLiteral("Liberation Sans"));
    text->Contents = TVoraContents(name);
    text->Name = name;
    label().AttachObject(text);
    text->GetLimits();
    text->SetupSizes(false);
    text->Update();
    return text;
  }
};
