#pragma once
// The main window (TVoraFrame) over the real application object on Qt's offscreen platform, with
// the toolbar library initialised and the user's settings in a folder of the test's own (the recent
// files start empty): a label file of 60 x 40 mm on the 203-dpi virtual printer with a
// box at (10, 10)-(30, 20) mm and the text "Hello" at (10, 30) mm is written and opened into it.

#include "core/ResourceModule.h"
#include "label/TLabel.h"
#include "objects/TRectangle.h"
#include "platform/TScroller.h"
#include "printer/TVoraPrinter.h"
#include "printing/ui/voraClientWindow.h"
#include "shell/TVoraBars.h"
#include "shell/ui/TVoraFrame.h"
#include "shell/voraApp.h"
#include "platform/TDocTemplate.h"
#include "storage/voraDocManager.h"
#include "storage/voraDocument.h"
#include "support/ErrorServerSandbox.h"
#include "support/OwnSystemFolder.h"
#include "support/ShippedLabelPrinters.h"
#include "support/UserSettingsFolder.h"
#include "text/TText.h"
#include "view/voraChild.h"
#include "view/voraView.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace mainframe {

inline constexpr const char* kPrinter = "Tandrel Thermal 203";

class MainFrameFixture : public ::testing::Test, private ShippedLabelPrinters, protected ErrorServerSandbox {
protected:
  void SetUp() override {
    ASSERT_TRUE(LoadResourceModule(QStringLiteral("LANGMOD32.DLL")));
    ASSERT_EQ(VoraBars.Init(10, 0x409, QString(), 2, QString(), QStringLiteral("Corvane")), 0);
    application = std::make_unique<voraApp>();
    frame = std::make_unique<TVoraFrame>(*application, QStringLiteral("tandrel"));
    frame->resize(1000, 700);
    frame->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    frame.reset();
    application.reset();
    VoraBars.CloseBars();
    FreeResourceModule();
  }

  // A label file of 60 x 40 mm on the virtual printer with a box at (10, 10)-(30, 20) mm and the
  // text "Hello" at (10, 30) mm.
  QString writeLabel(const QString& name) {
    voraDocManager& manager = *application->GetDocManager();
    TDocument* made = manager.CreateDoc(application->GetLabelTemplate(), {}, TDocTemplate::dtNewDoc | TDocTemplate::dtNoAutoView);
    auto& document = dynamic_cast<voraDocument&>(*made);
    TLabel& label = *document.GetLabel();
    label.GetPrinter().SetVoraPrinter(QString::fromLatin1(kPrinter));
    label.ChangePrinter(true, false, true);
    label.GetSettings().LabelSizeX = 6000;
    label.GetSettings().LabelSizeY = 4000;
    auto* box = new TRectangle(&label, label.IncObjectCount(), 1000, 1000, 2000, 1000, false, false, false);
    box->Name = "Box";
    label.AttachObject(box);
    auto* text = new TText(&label, label.IncObjectCount(), 1000, 3000);
    text->LogFont.SetFaceName(QStringLiteral("Liberation Sans"));
    text->Contents = TVoraContents(QByteArray("Hello"));
    text->Name = "Hello";
    label.AttachObject(text);
    const QString path = folder.filePath(name);
    document.SetDocPath(path);
    EXPECT_TRUE(document.Commit(true));
    manager.DeleteDoc(&document);
    return path;
  }
  voraDocument& open(const QString& path) {
    voraDocManager& manager = *application->GetDocManager();
    TDocument* opened = manager.CreateDoc(manager.MatchTemplate(path), path, 0);
    EXPECT_NE(opened, nullptr);
    QApplication::processEvents();
    return dynamic_cast<voraDocument&>(*opened);
  }
  voraChild* activeChild() const { return qobject_cast<voraChild*>(frame->GetClientWindow().GetActiveChild()); }
  // The label shown one pixel for ten label units from its corner, as the other view tests show it.
  voraView& plainView() {
    voraView& view = *activeChild()->GetDesignView();
    TLabel& label = *view.GetViewData().GetLabel();
    label.GetScreenXY().SetupRes(254, 254);
    label.GetScreenXY().SetZoomFactor(100);
    label.SetOffset(TPoint());
    view.GetScroller()->ScrollTo(0, 0);
    view.viewport()->update();
    QApplication::processEvents();
    return view;
  }
  // Chooses the menu item of the command in the main window's menus, as a click on it does.
  void chooseMenuCommand(int command) {
    QMenu* menu = frame->GetMenuBar().MenuOf(command);
    ASSERT_NE(menu, nullptr) << command;
    for (QAction* action : menu->actions())
      if (action->data().toInt() == command)
        action->trigger();
    QApplication::processEvents();
  }
  static TObject* named(TLabel& label, const char* name) {
    for (TObject* object : label.GetObjects())
      if (object->Name == name)
        return object;
    return nullptr;
  }

  UserSettingsFolder userSettings;
  OwnSystemFolder systemFolder;
  QTemporaryDir folder;
  std::unique_ptr<voraApp> application;
  std::unique_ptr<TVoraFrame> frame;
};

}  // namespace mainframe
