// Saves that lose nothing: a file someone else wrote since the label was opened is replaced only
// when the user says so; a label open already comes forward when it is opened again; a Save As
// that fails leaves the label under its old name; cancelled printer properties and File > Send
// leave the label and its window as they were.
#include "journeys/AssembledProgram.h"
#include "journeys/ClosingSteps.h"

#include "printing/voraClient.h"
#include "support/FileSizeLimit.h"
#include "support/Waits.h"

#include <QFile>

namespace journeys {
namespace {

class Saves : public AssembledProgram {
protected:
  static TDocument* document() { return app().GetDocManager()->GetCurrentDoc(); }
  static QString title() { return activeChild() ? activeChild()->windowTitle() : QString(); }
  static QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // A change: a box drawn with its tool.
  static void drawBox(UserSteps& user) {
    chooseTool(user, voraView::CmObjectBoxId);
    dragOnLabel(user, TLPoint(1000, 1000), TLPoint(2500, 2000));
  }
  static void menu(UserSteps& user, const char* what, int command) {
    user.At(*frame(), QLatin1String(what), [command](QWidget&) { chooseMenuItem(command); });
  }
  // A new label saved under the name in the documents folder.
  static QString savedLabel(UserSteps& user, const char* name) {
    const QString path = documents(QLatin1String(name));
    QFile::remove(path);
    newLabel(user);
    saveAs(user, path);
    EXPECT_TRUE(user.Go()) << user.Failure().toStdString();
    return path;
  }
};

// Another instance writes the file after it was opened here; File > Save asks, and each answer
// does what it says.
struct ReplaceAnswer {
  const char* name;
  const char* button;
  bool theirsKept;       // the file holds what the other instance wrote
  const char* savedAs;   // the name the label was saved under instead, or null
};

class AFileWrittenElsewhere : public Saves, public ::testing::WithParamInterface<ReplaceAnswer> {};

TEST_P(AFileWrittenElsewhere, IsReplacedOnlyAsTheUserAnswers) {
  const ReplaceAnswer& answer = GetParam();
  UserSteps user;
  // What the other instance writes: a label of its own.
  const QByteArray theirs = bytesOf(savedLabel(user, "theirs.lbl"));
  ASSERT_FALSE(theirs.isEmpty());
  closeEveryLabelDiscarding(user);
  const QString path = savedLabel(user, "shared.lbl");
  drawBox(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  {
    QFile other(path);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly | QIODevice::Truncate));
    other.write(theirs);
  }
  const QString other = documents(QLatin1String("shared-mine.lbl"));
  QFile::remove(other);

  menu(user, "File > Save", voraDocManager::CM_FILESAVE);
  user.In("QMessageBox", [&answer](QWidget& box) { clickButtonText(box, answer.button); });
  if (answer.savedAs)
    typeFileName(user, other);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();

  EXPECT_EQ(bytesOf(path) == theirs, answer.theirsKept);
  EXPECT_EQ(QFile::exists(other), answer.savedAs != nullptr);
  EXPECT_EQ(document()->GetDocPath(), answer.savedAs ? other : path);
  EXPECT_EQ(document()->IsDirty(), QLatin1String(answer.name) == QLatin1String("Cancel"));
  closeEveryLabelDiscarding(user);
}

INSTANTIATE_TEST_SUITE_P(Answers, AFileWrittenElsewhere,
                         ::testing::Values(ReplaceAnswer{"Overwrite", "Overwrite", false, nullptr},
                                           ReplaceAnswer{"AnotherName", "Save under another name", true, "shared-mine.lbl"},
                                           ReplaceAnswer{"Cancel", "Cancel", true, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

// Opening a label that is open already brings its window forward, without a message.
TEST_F(Saves, ALabelOpenAlreadyComesForward) {
  UserSteps user;
  const QString path = savedLabel(user, "forward.lbl");
  const QString first = title();
  newLabel(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  ASSERT_NE(title(), first);
  open(user, path);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_EQ(title(), first);
  EXPECT_EQ(app().GetDocManager()->GetDocuments().size(), 2u);
  closeEveryLabelDiscarding(user);
}

// A Save As that fails (the disk is full) leaves the label under its old name, still changed, and
// the next Save writes the old file.
TEST_F(Saves, AFailedSaveAsKeepsTheOldName) {
  UserSteps user;
  const QString path = savedLabel(user, "kept.lbl");
  drawBox(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  const QString before = title();
  const QString elsewhere = documents(QStringLiteral("never-written.lbl"));
  {
    const FileSizeLimit fullDisk(512);
    saveAs(user, elsewhere);
    user.In("QMessageBox", [](QWidget& box) { clickButtonText(box, "OK"); });
    ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  }
  EXPECT_FALSE(QFile::exists(elsewhere));
  EXPECT_EQ(document()->GetDocPath(), path);
  EXPECT_EQ(title(), before);
  EXPECT_TRUE(document()->IsDirty());

  menu(user, "File > Save", voraDocManager::CM_FILESAVE);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_FALSE(document()->IsDirty());
  EXPECT_FALSE(QFile::exists(elsewhere));
  closeEveryLabelDiscarding(user);
  open(user, path);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_EQ(activeLabel()->GetObjects().size(), 1u) << "the box was saved into the old file";
  closeEveryLabelDiscarding(user);
}

// Printer properties closed with Cancel leave a saved label unchanged.
TEST_F(Saves, CancelledPrinterPropertiesChangeNothing) {
  UserSteps user;
  savedLabel(user, "properties.lbl");
  ASSERT_FALSE(document()->IsDirty());
  const QString before = title();
  menu(user, "File > Printer properties", voraClient::CmFilePrintPropertiesId);
  user.In("QDialog", [](QWidget& dialog) { clickButtonText(dialog, "Cancel"); });
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_FALSE(document()->IsDirty());
  EXPECT_EQ(title(), before);
  closeEveryLabelDiscarding(user);
}

// File > Send mails a copy; the label's window keeps its name.
TEST_F(Saves, SendingALabelKeepsItsWindowsName) {
  const QString bin = home->filePath(QStringLiteral("bin"));
  const QString mail = home->filePath(QStringLiteral("mail.txt"));
  ASSERT_TRUE(QDir().mkpath(bin));
  {
    QFile script(bin + QStringLiteral("/xdg-email"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\necho \"$@\" >> \"" + QFile::encodeName(mail) + "\"\n");
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
  const QByteArray path = qgetenv("PATH");
  setenv("PATH", QFile::encodeName(bin).constData(), 1);
  UserSteps user;
  newLabel(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  const QString before = title();
  menu(user, "File > Send", voraApp::kFileSendCommand);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_TRUE(QTest::qWaitFor([&mail] { return QFile::exists(mail); }, kOutsideWaitMs));
  setenv("PATH", path.constData(), 1);
  EXPECT_EQ(title(), before);
  closeEveryLabelDiscarding(user);
}

}  // namespace
}  // namespace journeys
