// Importing the objects of a label file into a label through the document manager.
#include "label/LabelDialogs.h"
#include "label/TLabel.h"
#include "objects/TRectangle.h"
#include "support/DocManagerFixture.h"

#include <gtest/gtest.h>

namespace {

// Stands in for the user at the open dialog: an empty chosen path acts as Cancel, and any other
// path is handed back as the file picked.
class ScriptedLabelOpen : public LabelDialogs {
public:
  bool LabelOpenDialog(const QString& filter, const QString&, QString& path) override {
    shownFilter = filter;
    if (chosen.isEmpty())
      return false;
    path = chosen;
    return true;
  }
  QString chosen;
  QString shownFilter;
};

class LabelImport : public DocManagerFixture {
protected:
  void SetUp() override {
    DocManagerFixture::SetUp();
    InstallLabelDialogs(&dialogs);
  }
  void TearDown() override {
    // Uninstalled before the base teardown, since the installed pointer refers to a member that
    // dies with the fixture.
    InstallLabelDialogs(nullptr);
    DocManagerFixture::TearDown();
  }
  // An open label document at path with one box at the rectangle.
  void openBoxLabel(const QString& file, const TLRect& rect) {
    manager.CmFileNew();
    TDocument& document = *manager.GetCurrentDoc();
    document.SetDocPath(file);
    TLabel& label = *IGetLabel(&document);
    auto* box = new TRectangle(&label, label.IncObjectCount(), rect.left, rect.top, rect.Width(), rect.Height(),
                               false, false, false);
    box->Name = "Box";
    box->FillStyle = TRectangle::kSolidFill;
    // The helper never saves, so the box is found only in the open document and an import has to
    // take it from there.
    label.AttachObject(box);
  }

  ScriptedLabelOpen dialogs;
};

TEST_F(LabelImport, ImportedObjectsKeepTheirPositions) {
  const TLRect rect(1200, 800, 3400, 2100);
  openBoxLabel(path("source.lbl"), rect);
  manager.CmFileNew();
  auto* target = dynamic_cast<voraDocument*>(manager.GetCurrentDoc());
  TLabel& label = *target->GetLabel();

  // Spelled in other case than the open document's source.lbl, so the import must match paths
  // without regard to case.
  dialogs.chosen = path("SOURCE.LBL");
  EXPECT_EQ(label.bImportLabel(1), 1);
  ASSERT_EQ(label.GetObjects().size(), 1u);
  EXPECT_EQ(label.GetObjects()[0]->Rect, rect);
  EXPECT_TRUE(target->IsDirty());
  // The two are the source and the target: the import neither closes the source nor leaves a
  // further document behind.
  EXPECT_EQ(manager.GetDocuments().size(), 2u) << "the source open before stays open";
  EXPECT_EQ(IGetLabel(manager.FindDocument(path("source.lbl")))->GetObjects().size(), 1u);
  EXPECT_TRUE(dialogs.shownFilter.contains("*.lbl"));
}

TEST_F(LabelImport, ACancelledDialogChangesNothing) {
  manager.CmFileNew();
  TLabel& label = *IGetLabel(manager.GetCurrentDoc());
  // With chosen left empty the dialog returns false. Cancelling still gives 1, while a file that
  // can't be imported gives 0.
  EXPECT_EQ(label.bImportLabel(1), 1);
  EXPECT_TRUE(label.GetObjects().empty());
  EXPECT_FALSE(manager.GetCurrentDoc()->IsDirty());
}

TEST_F(LabelImport, AFileThatIsNoLabelImportsNothing) {
  QFile text(path("notes.lbl"));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("not a label");
  // Closing flushes the text to disk before the import opens the file.
  text.close();
  manager.CmFileNew();
  TLabel& label = *IGetLabel(manager.GetCurrentDoc());
  dialogs.chosen = path("notes.lbl");
  EXPECT_EQ(label.bImportLabel(1), 0);
  EXPECT_TRUE(label.GetObjects().empty());
  // Only the new label remains, so the failed import leaves no document of its own in the manager.
  EXPECT_EQ(manager.GetDocuments().size(), 1u);
}

}  // namespace
