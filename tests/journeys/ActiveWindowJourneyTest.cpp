// Commands act on the label in the window the user works in: with three labels open, each window
// made active in turn by the Window menu, a click, Ctrl+F6 and the closing of another, File > Save
// As writes the label that window shows and renames that window alone, File > Save writes its
// change, File > Print prints it and File > Close closes it.
#include "journeys/ClosingSteps.h"
#include "journeys/PrintedJourney.h"

#include "objects/TBarcode.h"
#include "outside/bars/ToolbarLibrary.h"
#include "support/OpenedLabelDocument.h"

#include <QFile>

#include <map>

// A namespace of its own: the folder's files are compiled together.
namespace journeys::activewindow {

class ActiveWindow : public PrintedJourney {
protected:
  // The text of the label's code (its first barcode), as its window shows it or its file holds it.
  static QString codeOn(const TLabel& label) {
    for (const TObject* object : label.GetObjects())
      if (const auto* barcode = dynamic_cast<const TBarcode*>(object))
        return barcode->Get_Contents().GetWide();
    return {};
  }
  static QString codeInFile(const QString& path) {
    const std::unique_ptr<voraDocument> document = OpenLabelDocument(path);
    return document ? codeOn(*document->GetLabel()) : QStringLiteral("(no label in %1)").arg(path);
  }
  static size_t objectsInFile(const QString& path) {
    const std::unique_ptr<voraDocument> document = OpenLabelDocument(path);
    return document ? document->GetLabel()->GetObjects().size() : 0;
  }
  static QString fresh(const QString& name) {
    const QString path = documents(name);
    QFile::remove(path);
    return path;
  }

  // A new label with a QR code of the text, saved under the text's name.
  static void labelWithCode(UserSteps& user, const QString& code) {
    newLabel(user);
    fixedBarcode(user, TLPoint(3000, 500), "QR Code", code);
    saveAs(user, fresh(code.toLower() + QStringLiteral(".lbl")));
  }

  // The open label windows (a closed one waiting to be deleted has no view) with their titles.
  static std::map<voraChild*, QString> titles() {
    std::map<voraChild*, QString> shown;
    frame()->GetClientWindow().ForEachChild([&shown](QMdiSubWindow& child) {
      if (auto* label = qobject_cast<voraChild*>(&child); label && label->GetDesignView())
        shown[label] = child.windowTitle();
    });
    return shown;
  }
  static voraChild* windowWithCode(const QString& code) {
    for (const auto& [window, title] : titles())
      if (codeOn(window->GetDesignView()->GetLabel()) == code)
        return window;
    return nullptr;
  }

  // --- The ways a window becomes active ---
  // Window > its entry in the window list.
  static void fromWindowMenu(UserSteps& user, const QString& code) {
    user.At(*frame(), QStringLiteral("Window > %1").arg(code), [code](QWidget&) {
      voraChild* wanted = windowWithCode(code);
      ASSERT_NE(wanted, nullptr);
      const auto& list = ToolbarLibrary().WindowList();
      const auto entry = std::find_if(list.begin(), list.end(),
                                      [wanted](const auto& each) { return each.window == wanted->GetFrameHandle(); });
      ASSERT_NE(entry, list.end());
      VoraMenuBar& bar = frame()->GetMenuBar();
      QMenu* menu = bar.WindowMenu();
      QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.actionGeometry(menu->menuAction()).center());
      ASSERT_TRUE(menu->isVisible());
      const QString prefix = QStringLiteral("&%1 ").arg(entry - list.begin() + 1);
      for (QAction* item : menu->actions())
        if (item->text().startsWith(prefix)) {
          QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
          return;
        }
      ADD_FAILURE() << "no window entry " << prefix.toStdString();
    });
  }
  // A click into the window's design view, below its label.
  static void byClick(UserSteps& user, const QString& code) {
    user.At(*frame(), QStringLiteral("a click into %1").arg(code), [code](QWidget&) {
      voraChild* wanted = windowWithCode(code);
      ASSERT_NE(wanted, nullptr);
      QWidget* surface = wanted->GetDesignView()->viewport();
      QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(surface->width() - 4, surface->height() - 4));
    });
  }
  // Ctrl+F6: the next window.
  static void nextByKeys(UserSteps& user) {
    user.At(*frame(), QStringLiteral("Ctrl+F6"), [](QWidget&) {
      QApplication::setActiveWindow(frame());
      activeView()->setFocus();
      QTest::keyClick(activeView(), Qt::Key_F6, Qt::ControlModifier);
    });
  }

  // File > Save As under a new name: the file holds the label of the active window, which alone
  // takes the name; a change then saved with File > Save reaches that file; File > Print prints it.
  static void saveAndPrintTheActiveLabel(UserSteps& user, const QString& way) {
    ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
    voraChild* active = activeChild();
    ASSERT_NE(active, nullptr);
    const QString code = codeOn(*activeLabel());
    std::map<voraChild*, QString> others = titles();
    others.erase(active);
    const QString copy = fresh(way + QStringLiteral("-copy.lbl"));
    saveAs(user, copy);
    ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
    EXPECT_EQ(codeInFile(copy), code) << "after " << way.toStdString();
    EXPECT_EQ(activeChild(), active);
    EXPECT_TRUE(active->windowTitle().contains(way + QStringLiteral("-copy"))) << active->windowTitle().toStdString();
    for (const auto& [window, title] : others)
      EXPECT_EQ(window->windowTitle(), title) << "a window the user did not work in was renamed after " << way.toStdString();

    chooseTool(user, voraView::CmObjectBoxId);
    dragOnLabel(user, TLPoint(200, 200), TLPoint(1200, 1200));
    command(user, "File > Save", voraDocManager::CM_FILESAVE);
    printOne(user);
    ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
    EXPECT_EQ(objectsInFile(copy), 2u) << "the box drawn after " << way.toStdString() << " was not saved";
    EXPECT_EQ(codeInFile(copy), code);
    EXPECT_EQ(printedSymbols(), code) << "after " << way.toStdString();
  }
};

TEST_F(ActiveWindow, CommandsActOnTheLabelItsWindowShows) {
  REQUIRE_TOOL("zbarimg");
  UserSteps user;
  for (const char* code : {"PRODUCT", "SHIP", "ASSET", "BADGE"})
    labelWithCode(user, QLatin1String(code));
  command(user, "Window > Tile", TVoraFrame::CM_TILECHILDREN);

  fromWindowMenu(user, QStringLiteral("PRODUCT"));
  saveAndPrintTheActiveLabel(user, QStringLiteral("menu"));
  byClick(user, QStringLiteral("SHIP"));
  saveAndPrintTheActiveLabel(user, QStringLiteral("click"));
  const QString before = activeChild()->windowTitle();
  nextByKeys(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_NE(activeChild()->windowTitle(), before) << "Ctrl+F6 left the window active";
  saveAndPrintTheActiveLabel(user, QStringLiteral("keys"));

  // File > Close closes the window the user works in; another one becomes active.
  fromWindowMenu(user, QStringLiteral("ASSET"));
  command(user, "File > Close", voraDocManager::CM_FILECLOSE);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_EQ(windowWithCode(QStringLiteral("ASSET")), nullptr) << "File > Close left the active window open";
  EXPECT_EQ(titles().size(), 3u);
  saveAndPrintTheActiveLabel(user, QStringLiteral("closing"));
  closeEveryLabelDiscarding(user);
}

}  // namespace journeys::activewindow
