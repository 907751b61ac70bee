// Label files that cost their reader more than their size, printed by "tandrel -x" within a bound
// of processor time: a label holding twenty thousand streams it does not use prints (a reader that
// compares each new entry with every one before it needs many times the bound); a file of more
// entries than a compound file may have and a label grown beyond the largest size are refused with
// their reason and exit status 2, print nothing, and are left as they were.
#include "platform/CompoundFile.h"
#include "platform/CompoundFileReader.h"
#include "shell/JobFilePrint.h"
#include "support/CompoundFileMaker.h"

#include <sys/resource.h>

#include <functional>
#include <string>
#include <utility>

namespace {

// Processor seconds for the whole run: the start, the reading and the print take about one; a
// reader that compares each new entry with every one before it takes some fifty for the label of
// twenty thousand streams.
constexpr rlim_t kCpuSeconds = 20;
constexpr int kUnusedStreams = 20000;

// What shows a file left as it was: its size and its first megabyte.
std::pair<qint64, QByteArray> SizeAndHead(const QString& path) {
  QFile file(path);
  return {file.size(), file.open(QIODevice::ReadOnly) ? file.read(1024 * 1024) : QByteArray()};
}

struct LabelFileCase {
  const char* name;
  // Writes the file the job prints from the bytes of the saved label.
  std::function<void(const QString& path, const QByteArray& saved)> make;
  // What standard error says; null when the label prints.
  const char* said;
};

void PrintTo(const LabelFileCase& c, std::ostream* os) { *os << c.name; }

void WriteBytes(const QString& path, const QByteArray& bytes, qint64 size) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(file.write(bytes), bytes.size());
  ASSERT_TRUE(file.resize(size));
}

const LabelFileCase kLabelFiles[] = {
    {"ALabelOfTwentyThousandUnusedStreamsPrints",
     [](const QString& path, const QByteArray& saved) {
       auto file = CompoundFile::fromBytes(saved, path);
       for (int i = 0; i < kUnusedStreams; ++i)
         file->root().setStreamData(QStringLiteral("Unused %1").arg(i), QByteArray());
       const QByteArray crowded = file->toBytes();
       WriteBytes(path, crowded, crowded.size());
     },
     nullptr},
    {"MoreEntriesThanAFileMayHave",
     [](const QString& path, const QByteArray&) {
       QStringList names;
       for (int i = 0; i < CompoundFileReader::kMaxEntries; ++i)
         names << QStringLiteral("Unused %1").arg(i);
       const QByteArray crowded = compoundfiles::EmptyStreams(names, compoundfiles::Siblings::ToTheRight);
       WriteBytes(path, crowded, crowded.size());
     },
     "more than 65536 entries"},
    {"ALabelBeyondTheLargestSize",
     [](const QString& path, const QByteArray& saved) { WriteBytes(path, saved, CompoundFile::kMaxFileBytes + 1); },
     "more than the 256 MiB a compound file may hold"},
};

class LabelFileBounds : public JobFilePrint, public ::testing::WithParamInterface<LabelFileCase> {};

TEST_P(LabelFileBounds, PrintOrAreRefusedWithinABoundOfProcessorTime) {
  REQUIRE_TOOL("zbarimg");
  const LabelFileCase& c = GetParam();
  const QString label = home.filePath(QStringLiteral("crowded.lbl"));
  QFile saved(home.filePath(QStringLiteral("crate.lbl")));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  c.make(label, saved.readAll());
  const auto before = SizeAndHead(label);

  const QString state = home.filePath(QStringLiteral("state"));
  QProcess run;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("TANDREL_STATE_DIR"), state);
  run.setProcessEnvironment(environment);
  run.setChildProcessModifier([] {
    const rlimit bound{kCpuSeconds, kCpuSeconds};
    setrlimit(RLIMIT_CPU, &bound);
  });
  run.start(QStringLiteral(TANDREL_PROGRAM_PATH),
            {QStringLiteral("-x"), writeJob({QStringLiteral("SET Customer=\"ACME\""), QStringLiteral("PRINT 1")},
                                            QStringLiteral("crowded.lbl"))});
  ASSERT_TRUE(run.waitForFinished(-1));
  const QString err = QString::fromLocal8Bit(run.readAllStandardError());
  ASSERT_EQ(run.exitStatus(), QProcess::NormalExit) << "ended by a signal (SIGXCPU: beyond the bound) " << err.toStdString();

  const QStringList pages = pageFiles(state + QStringLiteral("/printer-output"));
  if (c.said == nullptr) {
    EXPECT_EQ(run.exitCode(), 0) << err.toStdString();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(Symbols(pages.first()), QStringLiteral("000001 Apple"));
  } else {
    EXPECT_EQ(run.exitCode(), JobFileOutcome::kExitLineFailed);
    EXPECT_TRUE(err.contains(QLatin1String(c.said))) << err.toStdString();
    EXPECT_TRUE(pages.isEmpty());
  }
  EXPECT_EQ(SizeAndHead(label), before);
}

INSTANTIATE_TEST_SUITE_P(Files, LabelFileBounds, ::testing::ValuesIn(kLabelFiles),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
