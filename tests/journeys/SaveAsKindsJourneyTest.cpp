// File > Save As into each kind of file the dialog offers, the label's window open all along: the
// label moves into a document of the chosen kind (a stock, a label, the text form) and a window of
// that kind, the file is written, and it opens again with what was saved. A label turned into a
// stock keeps its page and label sizes; File > New Stock makes a stock from the menu.
#include "journeys/AssembledProgram.h"
#include "journeys/ClosingSteps.h"

#include "core/TDeskTop.h"
#include "storage/ui/TStockView.h"

#include <QFile>

namespace journeys {
namespace {

class SaveAsKinds : public AssembledProgram {
protected:
  static TStockView* activeStock() {
    return activeChild() ? qobject_cast<TStockView*>(activeChild()->GetClientWindow()) : nullptr;
  }
  static TDocument* document() { return app().GetDocManager()->GetCurrentDoc(); }
  // The label of the active window, whichever its kind.
  static TLabel* shownLabel() { return activeChild() ? activeChild()->GetLabel() : nullptr; }

  // File > Save As: the kind chosen in the dialog's type box, the name typed, Save.
  static void saveAsKind(UserSteps& user, const QString& path, const char* kind) {
    user.At(*frame(), QStringLiteral("File > Save As"),
            [](QWidget&) { chooseMenuItem(voraDocManager::CM_FILESAVEAS); });
    user.In("LibraryFileDialog", [kind](QWidget& dialog) {
      chooseText(dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo")), QLatin1String(kind));
    });
    typeFileName(user, path);
  }
  // File > Open of a stock: its window shows the stock view.
  static void openStock(UserSteps& user, const QString& path) {
    user.At(*frame(), QStringLiteral("File > Open"), [](QWidget&) { chooseMenuItem(voraDocManager::CM_FILEOPEN); });
    typeFileName(user, path);
    waitForStock(user);
  }
  static void waitForStock(UserSteps& user) {
    user.When(QStringLiteral("a stock window"), []() -> QWidget* { return activeStock(); }, [](QWidget&) {});
  }
  // A new label with a box, saved under the name: a label without unsaved changes.
  static QString savedLabelWithABox(UserSteps& user, const char* name) {
    const QString path = documents(QLatin1String(name));
    QFile::remove(path);
    newLabel(user);
    chooseTool(user, voraView::CmObjectBoxId);
    dragOnLabel(user, TLPoint(1000, 1000), TLPoint(2500, 2000));
    saveAs(user, path);
    EXPECT_TRUE(user.Go()) << user.Failure().toStdString();
    return path;
  }
  // Save As into the kind under the name in the documents folder, waiting for the window the
  // kind shows: the file is written, the document takes its name and has nothing left unsaved.
  // Every window is closed afterwards.
  static QString savedAsKind(UserSteps& user, const char* name, const char* kind, void (*waitForWindow)(UserSteps&)) {
    const QString path = documents(QLatin1String(name));
    QFile::remove(path);
    saveAsKind(user, path, kind);
    waitForWindow(user);
    EXPECT_TRUE(user.Go()) << user.Failure().toStdString();
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(document()->GetDocPath(), path);
    EXPECT_FALSE(document()->IsDirty());
    closeEveryLabelDiscarding(user);
    return path;
  }
  struct Sizes {
    int32_t labelX, labelY, pageX, pageY;
    bool operator==(const Sizes&) const = default;
  };
  static Sizes sizesOf(TLabel& label) {
    const TLabelSettings& s = label.GetSettings();
    return {s.LabelSizeX, s.LabelSizeY, s.PageSizeX, s.PageSizeY};
  }
  void TearDown() override {
    UserSteps user;
    closeEveryLabelDiscarding(user);
  }
};

// A saved label turned into a stock through Save As with its window open: the window shows the
// stock, the .stk is written, and it opens again as a stock of the label's sizes.
TEST_F(SaveAsKinds, ASavedLabelBecomesAStockThatOpensAgain) {
  UserSteps user;
  savedLabelWithABox(user, "to-stock.lbl");
  ASSERT_NE(activeLabel(), nullptr);
  const Sizes sizes = sizesOf(*activeLabel());
  const QString stock = savedAsKind(user, "made.stk", "Stocks", waitForStock);

  openStock(user, stock);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  ASSERT_NE(shownLabel(), nullptr);
  EXPECT_TRUE(shownLabel()->IsStock());
  EXPECT_EQ(sizesOf(*shownLabel()), sizes);
  EXPECT_TRUE(shownLabel()->GetObjects().empty());
}

// File > New stock makes an untitled stock in a window of its own; saved, it opens again as the
// stock it was.
TEST_F(SaveAsKinds, NewStockFromTheMenuIsSavedAndOpensAgain) {
  UserSteps user;
  user.At(*frame(), QStringLiteral("File > New stock"),
          [](QWidget&) { chooseMenuItem(voraDocManager::CM_FILENEWSTOCK); });
  waitForStock(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  ASSERT_TRUE(shownLabel()->IsStock());
  EXPECT_TRUE(document()->GetDocPath().isEmpty());
  const Sizes sizes = sizesOf(*shownLabel());
  const QString stock = savedAsKind(user, "new.stk", "Stocks", waitForStock);

  openStock(user, stock);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_TRUE(shownLabel()->IsStock());
  EXPECT_EQ(sizesOf(*shownLabel()), sizes);
}

// Save As into a label under another name and into the text form: the window stays a design window
// and the file opens again with the box.
struct LabelKind {
  const char* name;
  const char* type;
  const char* file;
};

class SaveAsALabelKind : public SaveAsKinds, public ::testing::WithParamInterface<LabelKind> {
protected:
  void TearDown() override {
    SaveAsKinds::TearDown();
    DeskTop.bEnableLBTFiles = false;
  }
};

TEST_P(SaveAsALabelKind, KeepsTheWindowAndOpensAgain) {
  const LabelKind& kind = GetParam();
  DeskTop.bEnableLBTFiles = true;
  UserSteps user;
  savedLabelWithABox(user, "source.lbl");
  const QString path = savedAsKind(user, kind.file, kind.type, waitForView);

  open(user, path);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_EQ(activeLabel()->GetObjects().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SaveAsALabelKind,
                         ::testing::Values(LabelKind{"Label", "Labels", "another.lbl"},
                                           LabelKind{"TextForm", "Text labels", "text-form.lbt"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace journeys
