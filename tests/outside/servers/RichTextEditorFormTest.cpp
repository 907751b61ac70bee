/*
 * Works the rich text dialog in two ways: built directly and driven through its own controls, and
 * opened by the registered automation object through Invoke. Either way the RTF that comes back is
 * read into a fresh QTextDocument by RtfReader, and the checks look at the text and formats found
 * there. The second test installs forms on the server classes and has to take them off again at
 * its end.
 */
#include "outside/servers/QuickPrintDialogServer.h"
#include "outside/servers/RichTextEditorServer.h"
#include "outside/servers/StockManagerServer.h"
#include "outside/servers/ui/OutsideServerForms.h"
#include "outside/servers/ui/RichTextEditorForm.h"
#include "platform/AutoRegistry.h"
#include "platform/RtfReader.h"
#include "outside/servers/OutsideServers.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFragment>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Types the text into the editor key by key, as a user does.
void Type(QTextEdit& editor, const QString& text) {
  editor.setFocus();
  for (QChar c : text) {
    // Return goes by its key code and carries no text; any other character goes as the event's
    // text under an unknown key, so no key code has to be looked up for it.
    QKeyEvent press(QEvent::KeyPress, c == '\n' ? Qt::Key_Return : Qt::Key_unknown, Qt::NoModifier,
                    c == '\n' ? QString() : QString(c));
    QApplication::sendEvent(editor.viewport(), &press);
  }
}

// The editor's Edit (member 2) as the program's proxy calls it: owner, object name, document in and out.
qint32 Edit(const QString& progId, QString& document) {
  AutoObjectPtr editor = AutoRegistry::Instance().Create(progId);
  AutoArgs args{AutoVariant(qint32(0)), AutoVariant(QString()), AutoVariant(document)};
  // The document travels both ways in the third argument, so it is read back from args after the
  // call, whatever the result. That lets a caller check that a cancelled edit left it alone.
  const qint32 result = editor->Invoke(2, AutoCallKind::Method, args).ToLong();
  document = args[2].ToString();
  return result;
}

// Gives the format of the first fragment that holds the whole text. A fragment has one format
// throughout, so a text whose format changes midway is not found: "body" is, "body stressed" is
// not. A miss records a failure and returns an empty format, and the test goes on.
QTextCharFormat FormatOf(const QTextDocument& document, const QString& text) {
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it)
      if (it.fragment().text().contains(text))
        return it.fragment().charFormat();
  ADD_FAILURE() << text.toStdString();
  return {};
}

TEST(RichTextEditorFormTest, ANewUserTypesAndFormatsAndGetsRtfBack) {
  RichTextEditorForm form{QString()};
  form.show();
  QTextEdit& editor = *form.Editor();
  // A bold heading, centred, in 18 points of a chosen face, red; then a plain line.
  form.FaceBox()->setCurrentFont(QFont(QStringLiteral("Liberation Serif")));
  form.SizeBox()->setCurrentText(QStringLiteral("18"));
  // QComboBox emits textActivated for a user's choice, not for a change made in code, so the test
  // emits it after setting the text.
  emit form.SizeBox()->textActivated(QStringLiteral("18"));
  form.BoldButton()->click();
  form.ColourBox()->setCurrentIndex(1);
  emit form.ColourBox()->activated(1);
  form.AlignButton(Qt::AlignHCenter)->click();
  Type(editor, QStringLiteral("Heading\n"));
  // The new paragraph carries on with the heading's format, so bold, size, colour and alignment
  // are each set back before the body is typed.
  form.BoldButton()->click();
  form.SizeBox()->setCurrentText(QStringLiteral("10"));
  emit form.SizeBox()->textActivated(QStringLiteral("10"));
  form.ColourBox()->setCurrentIndex(0);
  emit form.ColourBox()->activated(0);
  form.AlignButton(Qt::AlignLeft)->click();
  Type(editor, QStringLiteral("body "));
  // With nothing selected the buttons act on what is typed next: "body " stays plain and
  // "stressed" becomes a fragment of its own.
  form.ItalicButton()->click();
  form.UnderlineButton()->click();
  Type(editor, QStringLiteral("stressed"));
  // The bar shows the format at the cursor.
  EXPECT_TRUE(form.ItalicButton()->isChecked());
  EXPECT_FALSE(form.BoldButton()->isChecked());

  form.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  const QString rtf = form.Document();
  ASSERT_TRUE(rtf.startsWith(QStringLiteral("{\\rtf1")));
  QTextDocument read;
  ASSERT_TRUE(RtfReader::Read(rtf.toLatin1(), read));
  EXPECT_EQ(read.toPlainText(), QStringLiteral("Heading\nbody stressed"));
  const QTextCharFormat heading = FormatOf(read, QStringLiteral("Heading"));
  EXPECT_EQ(heading.fontFamilies().toStringList().value(0), QStringLiteral("Liberation Serif"));
  EXPECT_EQ(heading.fontPointSize(), 18);
  EXPECT_EQ(heading.fontWeight(), QFont::Bold);
  EXPECT_EQ(heading.foreground().color(), QColor(255, 0, 0));
  // The mask drops any vertical flags, leaving the horizontal alignment to compare.
  EXPECT_EQ(read.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  const QTextCharFormat body = FormatOf(read, QStringLiteral("body"));
  EXPECT_EQ(body.fontPointSize(), 10);
  EXPECT_NE(body.fontWeight(), QFont::Bold);
  EXPECT_FALSE(body.fontItalic());
  const QTextCharFormat stressed = FormatOf(read, QStringLiteral("stressed"));
  EXPECT_TRUE(stressed.fontItalic());
  EXPECT_TRUE(stressed.fontUnderline());
  EXPECT_EQ(read.begin().next().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
}

TEST(RichTextEditorFormTest, TheServerShowsItAndCancellingKeepsTheDocument) {
  RegisterOutsideServers(AutoRegistry::Instance());
  InstallOutsideServerForms();
  const QString progId = QStringLiteral("vRichEdit5.RichTextEditor");
  // RTF gives \fs in half-points, so "keep" has 12 points and "span" 20. The space after a control
  // word only ends that word, which is why the text reads "keepspanend".
  const QString original = QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Liberation Sans;}}\\f0\\fs24 keep\\fl\\fs40 span\\fl0\\fs24 end}");
  // The user selects everything, makes it bold and confirms.
  QTimer::singleShot(0, [] {
    // Runs while Edit is still waiting on the modal dialog: the timer is set before the call and
    // fires in the dialog's event loop.
    auto* form = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    auto* text = form->findChild<QTextEdit*>(QStringLiteral("document"));
    text->selectAll();
    form->findChild<QToolButton*>(QStringLiteral("bold"))->click();
    form->accept();
  });
  QString document = original;
  EXPECT_EQ(Edit(progId, document), 1);
  QTextDocument read;
  ASSERT_TRUE(RtfReader::Read(document.toLatin1(), read));
  EXPECT_EQ(read.toPlainText(), QStringLiteral("keepspanend"));
  EXPECT_EQ(FormatOf(read, QStringLiteral("keep")).fontWeight(), QFont::Bold);
  // Bold is merged into the selection, so the mark set by \fl and the differing size must both
  // survive it.
  EXPECT_TRUE(FormatOf(read, QStringLiteral("span")).boolProperty(RtfProperty::MarkedSpan));
  EXPECT_EQ(FormatOf(read, QStringLiteral("span")).fontPointSize(), 20);

  QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
  // The first call replaced the text, so the original is put back before the cancelled call is
  // compared with it.
  document = original;
  EXPECT_EQ(Edit(progId, document), 0);
  EXPECT_EQ(document, original);
  // The other servers' forms came with it.
  RichTextEditorServer::SetEditor({});
  // The setters belong to the classes, not to an object, so a form left in place would still be
  // there for later tests in the same process.
  ErrorLogServer::SetMessageBox({});
  QuickPrintDialogServer::SetDialog({});
  StockManagerServer::SetManageWindow({});
  StockManagerServer::SetMinimumNotice({});
}

}  // namespace
