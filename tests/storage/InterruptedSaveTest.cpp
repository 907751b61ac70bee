// Saves killed at moments spread over the write: the file on the disk always opens as the old or the
// new document, and the temporary file that a save killed while writing leaves behind is gone after
// the next save.
#include "label/TLabel.h"
#include "objects/TRectangle.h"
#include "storage/TStockDocument.h"
#include "storage/voraDocument.h"
#include "support/ErrorServerSandbox.h"
#include "support/ShippedLabelPrinters.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

namespace {

constexpr int kKills = 50;
constexpr int kOldObjects = 1;
constexpr int kNewObjects = 400;
constexpr int kOldStockWidth = 5000;
constexpr int kNewStockWidth = 6000;

void AddRectangles(TLabel& label, int count) {
  for (int i = 0; i < count; ++i)
    label.AttachObject(new TRectangle(&label, label.IncObjectCount(), 100 + i * 10, 100, 500, 300, false, false, false));
}

// A form of the document: how one is made and changed, and what an open of its file shows (the
// number of objects of a label, the label width of a stock; -1 when the file does not open).
struct Form {
  const char* name;
  const char* file;
  std::function<std::unique_ptr<TDocument>(const QString&)> make;
  std::function<void(TDocument&)> change;
  std::function<int(const QString&)> opened;
  int oldMark;
  int newMark;
};

std::unique_ptr<TDocument> MakeLabel(const QString& path, bool textForm) {
  auto document = std::make_unique<voraDocument>();
  document->SetDocPath(path);
  document->InitDoc();
  document->SetTextForm(textForm);
  AddRectangles(*document->GetLabel(), kOldObjects);
  return document;
}

int OpenedLabel(const QString& path) {
  voraDocument document;
  document.SetDocPath(path);
  if (!document.InitDoc() || !document.Open(document.GetOpenMode()))
    return -1;
  return static_cast<int>(document.GetLabel()->GetObjects().size());
}

std::unique_ptr<TDocument> MakeStock(const QString& path) {
  auto document = std::make_unique<TStockDocument>();
  document->SetDocPath(path);
  document->InitDoc();
  TLabelSettings& settings = document->GetLabel()->GetSettings();
  settings.LabelSizeX = kOldStockWidth;
  settings.LabelSizeY = 3000;
  return document;
}

int OpenedStock(const QString& path) {
  TStockDocument document;
  document.SetDocPath(path);
  if (!document.InitDoc() || !document.Open(0))
    return -1;
  return document.GetLabel()->GetSettings().LabelSizeX;
}

const Form kForms[] = {
    {"Label", "label.lbl", [](const QString& p) { return MakeLabel(p, false); },
     [](TDocument& d) { AddRectangles(*static_cast<voraDocument&>(d).GetLabel(), kNewObjects - kOldObjects); },
     OpenedLabel, kOldObjects, kNewObjects},
    {"TextFormLabel", "label.lbt", [](const QString& p) { return MakeLabel(p, true); },
     [](TDocument& d) { AddRectangles(*static_cast<voraDocument&>(d).GetLabel(), kNewObjects - kOldObjects); },
     OpenedLabel, kOldObjects, kNewObjects},
    {"Stock", "roll.stk", MakeStock,
     [](TDocument& d) { static_cast<TStockDocument&>(d).GetLabel()->GetSettings().LabelSizeX = kNewStockWidth; },
     OpenedStock, kOldStockWidth, kNewStockWidth},
};

// The files are written in memory where the system offers a folder there: a killed process is what
// the tests are about, not a lost disk, and the syncs of a loaded disk would take most of their time.
QString FolderPattern() {
  const QFileInfo memory(QStringLiteral("/dev/shm"));
  return memory.isDir() && memory.isWritable() ? QStringLiteral("/dev/shm/tandrel-save-XXXXXX")
                                               : QDir::tempPath() + QStringLiteral("/tandrel-save-XXXXXX");
}

class InterruptedSave : public ::testing::TestWithParam<Form>, private ShippedLabelPrinters, protected ErrorServerSandbox {
protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }

  QString path() const { return dir.filePath(GetParam().file); }

  // Asks the writing program for a write; the process id of the writing child, stopped before it
  // writes.
  static pid_t startWrite(QProcess& writer) {
    writer.write("write\n");
    return static_cast<pid_t>(readNumber(writer));
  }
  // The wait status of the writing child once it ended.
  static int endOfWrite(QProcess& writer) { return static_cast<int>(readNumber(writer)); }
  static qint64 readNumber(QProcess& writer) {
    while (!writer.canReadLine())
      if (!writer.waitForReadyRead(-1))
        return -1;
    return writer.readLine().trimmed().toLongLong();
  }

  // The child saves the document and ends; prepare runs in the child first.
  static pid_t saveInChild(TDocument& document, const std::function<void()>& prepare = {}) {
    const pid_t child = fork();
    if (child == 0) {
      if (prepare)
        prepare();
      _exit(document.Commit(true) ? 0 : 1);
    }
    return child;
  }

  static int waitFor(pid_t child) {
    int status = 0;
    waitpid(child, &status, 0);
    return status;
  }

  QByteArray fileBytes() const {
    QFile file(path());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  // Puts the old file back as plain bytes, leaving anything else in the folder as it is.
  void restore(const QByteArray& bytes) const {
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
  }

  QStringList folderEntries() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

  QTemporaryDir dir{FolderPattern()};
};

// Each save writes its bytes through the program's file writer. A small program's children that
// write the new document's bytes so are killed at moments spread from before they start writing
// until after they ended: the file is always the old document or the new one, and the next save
// leaves nothing else in the folder.
TEST_P(InterruptedSave, AKilledSaveLeavesTheOldOrTheNewFile) {
  const Form& form = GetParam();
  const std::unique_ptr<TDocument> document = form.make(path());
  ASSERT_TRUE(document->Commit(true));
  const QByteArray old = fileBytes();
  ASSERT_EQ(form.opened(path()), form.oldMark);
  form.change(*document);
  ASSERT_TRUE(document->Commit(true));
  const QByteArray changed = fileBytes();
  ASSERT_EQ(form.opened(path()), form.newMark);
  ASSERT_NE(changed, old);
  QTemporaryDir scratch;
  const QString source = scratch.filePath("new");
  {
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(changed), changed.size());
  }

  QProcess writer;
  writer.start(QStringLiteral(TANDREL_FILE_WRITER_PATH), {path(), source});
  ASSERT_TRUE(writer.waitForStarted());
  // One write, from its start to its end; then the kills fall anywhere in such a time.
  restore(old);
  const pid_t measured = startWrite(writer);
  ASSERT_GT(measured, 0);
  QElapsedTimer timer;
  timer.start();
  ::kill(measured, SIGCONT);
  ASSERT_EQ(endOfWrite(writer), 0);
  const qint64 wholeWrite = timer.nsecsElapsed();
  ASSERT_EQ(fileBytes(), changed);

  int sawOld = 0;
  int sawNew = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    restore(old);
    // The first kill falls before the write begins; the others spread evenly over the write and a
    // little beyond: random moments could all land after the rename on a busy machine.
    const qint64 delay = wholeWrite * 6 / 5 * kill / kKills;
    const pid_t child = startWrite(writer);
    ASSERT_GT(child, 0);
    if (kill > 0) {
      ::kill(child, SIGCONT);
      std::this_thread::sleep_for(std::chrono::nanoseconds(delay));
    }
    ::kill(child, SIGKILL);
    endOfWrite(writer);
    const QByteArray left = fileBytes();
    ASSERT_TRUE(left == old || left == changed) << "killed after " << delay << " ns: " << left.size() << " bytes";
    (left == old ? sawOld : sawNew) += 1;
  }
  writer.closeWriteChannel();
  EXPECT_TRUE(writer.waitForFinished(-1));
  EXPECT_GT(sawOld, 0) << "the kill before the write";
  EXPECT_EQ(form.opened(path()), fileBytes() == changed ? form.newMark : form.oldMark);
  ASSERT_TRUE(document->Commit(true));
  EXPECT_EQ(folderEntries(), QStringList{form.file});
  EXPECT_TRUE(reports.empty());
}

// A save that dies while writing (the file-size limit's signal ends it) leaves its temporary file;
// the next save removes it.
TEST_P(InterruptedSave, TheNextSaveRemovesTheTemporaryFileOfAKilledOne) {
  const Form& form = GetParam();
  const std::unique_ptr<TDocument> document = form.make(path());
  ASSERT_TRUE(document->Commit(true));
  const QByteArray old = fileBytes();
  form.change(*document);
  const pid_t child = saveInChild(*document, [&old] {
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    std::signal(SIGXFSZ, SIG_DFL);
    const rlimit half{static_cast<rlim_t>(old.size() / 2), RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &half);
  });
  const int status = waitFor(child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
  EXPECT_EQ(fileBytes(), old);
  EXPECT_EQ(folderEntries().size(), 2) << folderEntries().join(' ').toStdString();

  ASSERT_TRUE(document->Commit(true));
  EXPECT_EQ(folderEntries(), QStringList{form.file});
  EXPECT_EQ(form.opened(path()), form.newMark);
}

INSTANTIATE_TEST_SUITE_P(Forms, InterruptedSave, ::testing::ValuesIn(kForms),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
