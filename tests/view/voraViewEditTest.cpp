// The design view's edit commands on Qt's offscreen platform with the real system clipboard: what
// cut, copy, paste and paste at the context point make of the clipboard's formats, where pictures
// are inserted, and the enablers (voraViewEdit.cpp).
#include "support/DesignViewFixture.h"

#include "label/TLabel.h"
#include "objects/TGraphics.h"
#include "objects/TOleObject.h"
#include "platform/TClipboard.h"
#include "platform/TCommandEnabler.h"
#include "text/TOnScreenEdit.h"
#include "text/TRTFText.h"
#include "text/TVoraRichEdit.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// Builds the MIME name under which Qt carries a Windows clipboard format registered by name.
// Registered("VORA Label") gives application/x-qt-windows-mime;value="VORA Label"; the quotes
// belong to the name, so a format offered without them is a different one.
QString Registered(const QString& name) { return QStringLiteral("application/x-qt-windows-mime;value=\"%1\"").arg(name); }

QByteArray Png(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::red);
  QByteArray png;
  // The buffer writes straight into png, so the array holds the encoded file once save returns. A
  // device has no file suffix to tell the format from, hence the explicit "PNG" below.
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return png;
}

// Tests here send commands straight to the view and compare the label's object list before and
// after. The usual order is to fill the clipboard, take the list with GetObjects, send the command
// and ask added() for the difference.
class DesignViewEdit : public DesignViewFixture {
protected:
  void TearDown() override {
    // The clipboard belongs to the process and not to the fixture, so formats left by one test
    // would still be there for the next one's paste.
    QGuiApplication::clipboard()->clear();
    DesignViewFixture::TearDown();
  }
  void selectBox() {
    // The click is on the edge, where the box is hit. A failed assertion in this helper returns
    // from the helper only; the calling test runs on.
    click(onBoxEdge());
    ASSERT_EQ(selectedNames(), Names{"Box"});
  }
  // Puts the formats on the system clipboard, each with its bytes.
  static void offer(const std::vector<std::pair<QString, QByteArray>>& formats) {
    auto* mime = new QMimeData;
    for (const auto& [type, bytes] : formats)
      mime->setData(type, bytes);
    // The clipboard takes ownership of the mime object, so it is neither deleted here nor kept on
    // the stack. The call replaces the whole content: formats of an earlier offer are gone, not
    // merged.
    QGuiApplication::clipboard()->setMimeData(mime);
  }
  // The box's record and pictures on the clipboard, as the copy command puts them.
  void copyBox() {
    // The copy command works on the selection, so the box has to be selected first, and it stays
    // selected afterwards. The second check makes sure that the label's own format arrived, since
    // a later paste could otherwise fail for the wrong reason.
    selectBox();
    ASSERT_TRUE(view.EvCommand(voraView::CmEditCopyId));
    ASSERT_TRUE(TClipboard().HasData(QStringLiteral("VORA Label")));
  }
  bool enabled(int id) {
    // The view writes its answer into the enabler. CommandEnable has to return true as well, so a
    // command that the view does not answer for at all is reported with its id instead of passing
    // as merely disabled.
    TCommandEnabler enabler(id);
    EXPECT_TRUE(view.CommandEnable(enabler)) << id;
    return enabler.IsEnabled();
  }
  // The objects of the label that are not among those it had.
  std::vector<TObject*> added(const std::vector<TObject*>& before) {
    // Objects are told apart by address, so a pasted copy counts as new even if it equals its
    // source in kind and size. The pointers in before are only compared and not followed, so
    // deleted objects may be among them. The result keeps the label's order.
    std::vector<TObject*> objects;
    for (TObject* object : label().GetObjects())
      if (std::find(before.begin(), before.end(), object) == before.end())
        objects.push_back(object);
    return objects;
  }
};

// --- What the plain paste makes of the clipboard -------------------------------------------------

struct PasteCase {
  // Becomes the last part of the test's name through the generator at the instantiation, so it has
  // to be unique in the suite and made of letters and digits.
  std::string name;
  std::vector<std::pair<QString, QByteArray>> formats;
  // The kind of the one new object; 0: nothing is pasted.
  int kind;
  // The view's state after the command: StateSelected where an object was made, because the new
  // object becomes the selection, and StateSelect where nothing was.
  int state;
};

class ViewPaste : public DesignViewEdit, public testing::WithParamInterface<PasteCase> {};

TEST_P(ViewPaste, MakesTheObjectOfTheFormatTaken) {
  offer(GetParam().formats);
  const std::vector<TObject*> before = label().GetObjects();
  ASSERT_TRUE(view.EvCommand(voraView::CmEditPasteId));
  const std::vector<TObject*> pasted = added(before);
  // Without a new object only the empty difference can be checked. Otherwise there must be exactly
  // one, and it must be the whole selection.
  if (GetParam().kind == 0) {
    EXPECT_TRUE(pasted.empty());
  } else {
    ASSERT_EQ(pasted.size(), 1u);
    EXPECT_EQ(pasted.front()->Kind, GetParam().kind);
    EXPECT_EQ(label().GetSelectedObjects(), pasted);
  }
  EXPECT_EQ(view.GetState(), GetParam().state);
  // Holds for each case, also for those that paste nothing: once the paste command has run, the
  // document counts as changed.
  EXPECT_TRUE(document.IsDirty());
}

// The third case offers the same picture as the fourth, yet expects nothing: a marker format on
// the clipboard keeps the picture from being taken. The last case shows that a format the view has
// no use for is passed over without an object.
INSTANTIATE_TEST_SUITE_P(
    Formats, ViewPaste,
    testing::Values(PasteCase{"Text", {{"text/plain", "Pasted"}}, TObject::KindText, voraView::StateSelected},
                    PasteCase{"MarkersAlone", {{Registered("Corvane"), "x"}, {Registered("VORALabel"), "x"}}, 0,
                              voraView::StateSelect},
                    PasteCase{"MarkerWithAPicture", {{Registered("Corvane"), "x"}, {"image/png", Png(20, 10)}}, 0,
                              voraView::StateSelect},
                    PasteCase{"Png", {{"image/png", Png(20, 10)}}, TObject::KindPicture, voraView::StateSelected},
                    PasteCase{"OtherFormats", {{"application/pdf", "%PDF-1.4"}}, 0, voraView::StateSelect}),
    [](const testing::TestParamInfo<PasteCase>& info) { return info.param.name; });

TEST_F(DesignViewEdit, TextIsTakenBeforeTheLabelsRecord) {
  copyBox();
  TClipboard clipboard;
  // The copied formats are gathered in a new object before setMimeData is called, because that
  // call replaces the clipboard's current data, from which the loop is still reading. The result
  // offers the box's record and a text at once.
  QMimeData* both = new QMimeData;
  for (const QString& type : QGuiApplication::clipboard()->mimeData()->formats())
    both->setData(type, QGuiApplication::clipboard()->mimeData()->data(type));
  both->setText(QStringLiteral("Typed elsewhere"));
  QGuiApplication::clipboard()->setMimeData(both);
  const std::vector<TObject*> before = label().GetObjects();
  view.EvCommand(voraView::CmEditPasteId);
  const std::vector<TObject*> pasted = added(before);
  // Had the record been taken, the new object would be a second rectangle. The kind is asserted
  // before the cast to TText, which is unchecked.
  ASSERT_EQ(pasted.size(), 1u);
  ASSERT_EQ(pasted.front()->Kind, TObject::KindText);
  EXPECT_EQ(static_cast<TText*>(pasted.front())->Contents.GetWide(), QStringLiteral("Typed elsewhere"));
}

TEST_F(DesignViewEdit, DamagedRecordPastesNothingAndSaysSo) {
  // The format's name is right but its 64 equal bytes are no record, so the paste gets as far as
  // reading it and fails there. The label keeps its three objects, and the failure arrives as one
  // report.
  offer({{Registered("VORA Label"), QByteArray(64, '\x7f')}});
  view.EvCommand(voraView::CmEditPasteId);
  EXPECT_EQ(label().GetObjects().size(), 3u);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].id, TLabel::kPasteFailed);
}

TEST_F(DesignViewEdit, PastedObjectsLandTwoMillimetresRightAndBelowTheCopies) {
  copyBox();
  const std::vector<TObject*> before = label().GetObjects();
  view.EvCommand(voraView::CmEditPasteId);
  const std::vector<TObject*> pasted = added(before);
  ASSERT_EQ(pasted.size(), 1u);
  EXPECT_EQ(pasted.front()->Kind, TObject::KindRectangle);
  // The box lies at 1000, 1000, 3000, 2000 in hundredths of a millimetre. Two millimetres are 200
  // units, which are added to all four sides, so the size stays 2000 by 1000.
  EXPECT_EQ(pasted.front()->GetRect(), TLRect(1200, 1200, 3200, 2200));
  EXPECT_EQ(view.GetState(), voraView::StateSelected);
}

TEST_F(DesignViewEdit, CutTakesTheSelectionToTheClipboard) {
  selectBox();
  view.EvCommand(voraView::CmEditCutId);
  EXPECT_EQ(label().GetObjects().size(), 2u);
  EXPECT_EQ(view.GetState(), voraView::StateSelect);
  EXPECT_TRUE(document.IsDirty());
  // Taken after the cut, so the list no longer holds the box and the pasted one is the only
  // difference. It lands at the same 200 units' offset as after a copy: the place comes from the
  // record, not from a box still on the label.
  const std::vector<TObject*> before = label().GetObjects();
  view.EvCommand(voraView::CmEditPasteId);
  ASSERT_EQ(added(before).size(), 1u);
  EXPECT_EQ(added(before).front()->GetRect(), TLRect(1200, 1200, 3200, 2200));
}

// --- Paste at the context point ------------------------------------------------------------------

struct PointCase {
  std::string name;
  // None: the box copied.
  std::vector<std::pair<QString, QByteArray>> formats;
  // The kind of the one object the paste must make; this suite has no case that pastes nothing.
  int kind;
};

class ViewPastePoint : public DesignViewEdit, public testing::WithParamInterface<PointCase> {};

TEST_P(ViewPastePoint, LandsWhereTheContextMenuOpened) {
  if (GetParam().formats.empty())
    copyBox();
  else
    offer(GetParam().formats);
  // Copying leaves the box selected, while an offered format leaves no selection. Clearing it
  // gives each case the same start.
  label().Unselect();
  const QPoint menuAt(450, 250);
  QTest::mouseClick(surface(), Qt::RightButton, {}, menuAt);
  // The menu is only hidden and the command is sent by hand, so the point has to be remembered by
  // the view beyond the menu's life on screen.
  if (QMenu* menu = view.GetContextMenu())
    menu->hide();
  const std::vector<TObject*> before = label().GetObjects();
  ASSERT_TRUE(view.EvCommand(voraView::CmEditPastePointId));
  const std::vector<TObject*> pasted = added(before);
  ASSERT_EQ(pasted.size(), 1u);
  EXPECT_EQ(pasted.front()->Kind, GetParam().kind);
  const TLRect& rect = pasted.front()->GetRect();
  // The view shows ten label units to a pixel, so the click at 450, 250 stands for 4500, 2500. The
  // tolerance of 10 is one pixel.
  EXPECT_NEAR(rect.left, 4500, 10);
  EXPECT_NEAR(rect.top, 2500, 10);
}

// An empty list of formats selects the copied box in the test body. The last case offers plain and
// rich text together and expects the rich one, whichever was put there first.
INSTANTIATE_TEST_SUITE_P(
    Formats, ViewPastePoint,
    testing::Values(PointCase{"Objects", {}, TObject::KindRectangle},
                    PointCase{"Text", {{"text/plain", "At the point"}}, TObject::KindText},
                    PointCase{"RichTextBeforeText", {{"text/plain", "plain"}, {"text/rtf", "{\\rtf1 rich}"}},
                              TObject::KindRichText}),
    [](const testing::TestParamInfo<PointCase>& info) { return info.param.name; });

TEST_F(DesignViewEdit, RichTextAtThePointKeepsItsDocument) {
  // Offered under the registered Windows name here, where the suite above uses text/rtf. No
  // context menu was opened, so the test looks at the content alone, which must come through byte
  // for byte, and not at the place.
  offer({{Registered("Rich Text Format"), "{\\rtf1\\ansi {\\b bold} text}"}});
  const std::vector<TObject*> before = label().GetObjects();
  view.EvCommand(voraView::CmEditPastePointId);
  ASSERT_EQ(added(before).size(), 1u);
  const auto* rich = dynamic_cast<const TRTFText*>(added(before).front());
  ASSERT_NE(rich, nullptr);
  EXPECT_EQ(rich->Contents.GetNarrow(), QByteArray("{\\rtf1\\ansi {\\b bold} text}"));
}

// --- Pictures ------------------------------------------------------------------------------------

TEST_F(DesignViewEdit, PngGoesToTheVisibleTopLeftAtLeastFiveMillimetresIn) {
  offer({{"image/png", Png(40, 20)}});
  std::vector<TObject*> before = label().GetObjects();
  view.EvCommand(voraView::CmEditPasteId);
  ASSERT_EQ(added(before).size(), 1u);
  auto* picture = dynamic_cast<TGraphics*>(added(before).front());
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->GetRect().TopLeft(), TLPoint(500, 500)) << "the unscrolled view shows the label's corner";

  // Scrolled away from the corner, the visible top left decides the place. The pixel offset of the
  // scroller is converted to label units to get the expected point.
  view.horizontalScrollBar()->setValue(30);
  view.verticalScrollBar()->setValue(20);
  const TSize o = view.GetScrollerSize();
  const TLPoint shown = label().GetScreenXY().DPtoLP(TPoint(o.cx, o.cy));
  // Guards the test itself: with the visible corner still within the first 500 units, the minimum
  // would apply and the second paste would prove nothing new.
  ASSERT_GT(shown.x, 500);
  // Taken anew, because the first picture is now one of the label's objects and would otherwise be
  // counted as pasted again.
  before = label().GetObjects();
  view.EvCommand(voraView::CmEditPasteId);
  ASSERT_EQ(added(before).size(), 1u);
  picture = dynamic_cast<TGraphics*>(added(before).front());
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->GetRect().TopLeft(), shown);
}

// --- Commands that do nothing --------------------------------------------------------------------

TEST_F(DesignViewEdit, PasteWhileRichTextIsEditedDoesNothing) {
  auto* rich = new TRTFText(&label(), label().IncObjectCount(), 500, 500);
  label().AttachObject(rich);
  // The label takes over the editor through the unique_ptr. From here on it has a rich text edit
  // open, which is the condition under test.
  label().SetRichEdit(std::make_unique<TVoraRichEdit>(TRect(0, 0, 200, 100), rich, nullptr));
  offer({{"text/plain", "Pasted"}});
  selectBox();
  view.EvCommand(voraView::CmEditPasteId);
  // Three objects of the fixture and the rich text make four. The clean document tells more: an
  // ordinary paste marks it changed even when it makes no object, so the command must have stopped
  // before that.
  EXPECT_EQ(label().GetObjects().size(), 4u);
  EXPECT_EQ(selectedNames(), Names{"Box"});
  EXPECT_FALSE(document.IsDirty());
}

TEST_F(DesignViewEdit, CutAndCopyAreDisabledForSeveralObjectsWithAnOleObject) {
  auto* ole = new TOleObject(&label(), label().IncObjectCount());
  ole->Rect = TLRect(4000, 500, 5000, 1500);
  label().AttachObject(ole);
  label().Select(ole, true);
  EXPECT_TRUE(enabled(voraView::CmEditCutId)) << "one OLE object alone";
  EXPECT_TRUE(enabled(voraView::CmEditCopyId));
  // Now the OLE object and the box are both selected. Either command was allowed for the OLE
  // object alone; the combination is what disables them.
  label().Select(box, true);
  EXPECT_FALSE(enabled(voraView::CmEditCutId));
  EXPECT_FALSE(enabled(voraView::CmEditCopyId));
  // Sent although its enabler says no, as a caller that does not ask first might do. Three objects
  // and the OLE object are still there.
  view.EvCommand(voraView::CmEditCutId);
  EXPECT_EQ(label().GetObjects().size(), 4u) << "the command keeps to its enabler";
  for (const int id : {int(voraView::CmEditPasteLinkId), int(voraView::CmEditPasteSpecialId),
                       int(voraView::CmEditInsertObjectId), int(voraView::CmEditLinksId)})
    EXPECT_FALSE(enabled(id)) << id;
}

TEST_F(DesignViewEdit, DeleteInTheInPlaceEditorDeletesTheCharacterAfterTheCaret) {
  view.SetState(voraView::StateTextTool);
  click(at(TLPoint(firstText->GetRect().left + 5, firstText->GetRect().top + 50)));
  ASSERT_NE(label().GetOnScreenEdit(), nullptr);
  // Puts the caret before the first character, so the result does not depend on where in the text
  // the click fell.
  key(Qt::Key_Home);
  EXPECT_TRUE(enabled(voraView::CmEditDeleteId));
  view.EvCommand(voraView::CmEditDeleteId);
  // Ctrl+Return ends the editing before the text is read. "irst" shows that one character went,
  // and the count of three that the same command did not delete the text object itself.
  key(Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(firstText->Contents.GetWide(), QStringLiteral("irst"));
  EXPECT_EQ(label().GetObjects().size(), 3u);
}

// A context menu closed without a command leaves the menu bar's object commands to the selection:
// the object it was opened on may be deleted meanwhile.
TEST_F(DesignViewEdit, AContextMenuClosedUnusedLeavesObjectCommandsToTheSelection) {
  QTest::mouseClick(surface(), Qt::RightButton, {}, onBoxEdge());
  QMenu* menu = view.GetContextMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(menu->isVisible());
  // The key goes to the menu and not to the surface, since Escape in the view would mean something
  // else. The processEvents call below then lets queued work from the closing finish before the
  // next click.
  QTest::keyClick(menu, Qt::Key_Escape);
  ASSERT_FALSE(menu->isVisible());
  QCoreApplication::processEvents();

  selectBox();
  const size_t before = label().GetObjects().size();
  // Deletes the very box the menu was opened on. If the view still held on to that object, the
  // enabler asked below would answer for it instead of for the selected text.
  view.EvCommand(voraView::CmEditDeleteId);
  ASSERT_EQ(label().GetObjects().size(), before - 1) << "the box is deleted";
  label().Select(firstText, true);
  EXPECT_TRUE(enabled(voraView::CmObjectEditId)) << "Object > Properties edits the selected text";
}

}  // namespace
