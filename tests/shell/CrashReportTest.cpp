// The crash report: a fault in a child process appends its report to the file and ends the child by
// its own signal; a later fault goes to the handler installed before; the next start offers a report
// that grew.
#include "shell/CrashReport.h"

#include "support/RegistrySandbox.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The faults are made without the sanitizers' checks, which would end the child before the fault.
__attribute__((noinline, no_sanitize("address", "undefined"))) int ReadThroughNull() {
  // The pointee is volatile, so the compiler has to make the read and the fault really happens;
  // without it the load could be dropped or the whole path treated as unreachable.
  volatile int* nowhere = nullptr;
  return *nowhere;
}

__attribute__((noinline, no_sanitize("address", "undefined"))) int DivideByZero() {
  // A dividend the compiler cannot see, so that the division is made (1 / x is a comparison).
  volatile int one = 1, zero = 0;
  return one / zero;
}

// One row of the fault table: the function that faults, the signal that must end the child, and
// the line expected third in its report.
struct Fault {
  int (*cause)();
  int signal;
  const char* codeLine;
};

class CrashReportTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The child is a fork of this process, so that it writes to this test's folder.
    ASSERT_TRUE(dir.isValid());
  }

  QString report() const { return dir.filePath(CrashReport::kFileName); }

  // The reports of the file, each split into its lines.
  std::vector<QStringList> reports() const {
    // A file that cannot be opened gives no reports, so the caller's count check fails instead of
    // an index going out of range.
    QFile file(report());
    if (!file.open(QIODevice::ReadOnly))
      return {};
    std::vector<QStringList> found;
    const QString text = QString::fromLatin1(file.readAll());
    // The split removes the separator, so it is put back in front of each part. That keeps the
    // header at index 0 and the line numbers the tests use in step with the file.
    for (const QString& each : text.split(QStringLiteral("// ======"), Qt::SkipEmptyParts))
      found.push_back((QStringLiteral("// ======") + each).split(QStringLiteral("\r\n")));
    return found;
  }

  QTemporaryDir dir;
};

TEST_F(CrashReportTest, EveryFaultAppendsItsReportAndEndsTheProcessByItsSignal) {
  const Fault faults[] = {{ReadThroughNull, SIGSEGV, "Exception code: C0000005 ACCESS_VIOLATION"},
                          {DivideByZero, SIGFPE, "Exception code: C0000094 INT_DIVIDE_BY_ZERO"}};
  for (const Fault& fault : faults) {
    // The statement runs in a child, so the handler and the fault never touch the test process.
    // KilledBySignal also fails for a handler that leaves through an exit call, and the text is
    // matched against the child's standard error.
    EXPECT_EXIT(
        {
          InstallCrashHandler(report());
          fault.cause();
        },
        ::testing::KilledBySignal(fault.signal), "Unexpected Program Error: The program has encountered an error");
  }
  // readlink writes no terminating zero; the cleared buffer and the byte held back supply it.
  char self[4096] = {};
  ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
  const std::vector<QStringList> found = reports();
  // Both children write to the same file, so two reports in table order show that the second was
  // appended and did not replace the first.
  ASSERT_EQ(found.size(), std::size(faults));
  for (size_t i = 0; i < found.size(); ++i) {
    // Stops the test before the fixed indexes below, which go up to 12, could run past a short
    // report.
    ASSERT_GE(found[i].size(), 16);
    EXPECT_EQ(found[i][1], "// Exception Report ");
    EXPECT_EQ(found[i][2], faults[i].codeLine);
    EXPECT_TRUE(found[i][3].startsWith("Fault address:  ")) << found[i][3].toStdString();
    EXPECT_TRUE(found[i][3].endsWith(QString::fromLocal8Bit(self))) << found[i][3].toStdString();
    EXPECT_TRUE(found[i][11].startsWith("RDI:"));
    EXPECT_TRUE(found[i][12].startsWith("CS:RIP:"));
  }
  struct stat file {};
  ASSERT_EQ(stat(QFile::encodeName(report()).constData(), &file), 0);
  // The mask drops the file type bits; what remains must be read and write for the owner and
  // nothing for group or others.
  EXPECT_EQ(file.st_mode & 0777, 0600u);
}

// Uses write and _exit because both may be called inside a signal handler. Status 3 tells this
// ending apart from a death by signal.
void PreviousHandler(int, siginfo_t*, void*) {
  const char text[] = "previous handler\n";
  (void)!write(STDERR_FILENO, text, sizeof text - 1);
  _exit(3);
}

// The handler answers one fault; after that the handler that was there before has its say.
TEST_F(CrashReportTest, ALaterFaultGoesToTheHandlerInstalledBefore) {
  // The order matters: the previous handler must be in place before InstallCrashHandler can find
  // it, and setting bCrashHandled afterwards makes the one fault here count as a later one.
  EXPECT_EXIT(
      {
        struct sigaction previous {};
        previous.sa_sigaction = PreviousHandler;
        previous.sa_flags = SA_SIGINFO;
        sigaction(SIGSEGV, &previous, nullptr);
        InstallCrashHandler(report());
        bCrashHandled = 1;
        ReadThroughNull();
      },
      ::testing::ExitedWithCode(3), "previous handler");
  EXPECT_FALSE(QFileInfo::exists(report()));
}

TEST_F(CrashReportTest, AReportFileThatIsALinkIsNotFollowed) {
  // The target does not exist, so the link dangles; opening it for creation while following links
  // would make the target, which the last check would notice.
  const QString target = dir.filePath("elsewhere.txt");
  ASSERT_TRUE(QFile::link(target, report()));
  EXPECT_EXIT(
      {
        InstallCrashHandler(report());
        ReadThroughNull();
      },
      ::testing::KilledBySignal(SIGSEGV), "Unexpected Program Error");
  EXPECT_FALSE(QFileInfo::exists(target));
}

TEST(GetExceptionString, NamesCodesAndOtherSignals) {
  const std::pair<std::uint32_t, const char*> cases[] = {{0xC0000005, "ACCESS_VIOLATION"},
                                                         {0x80000003, "BREAKPOINT"},
                                                         {0xC00000FD, "STACK_OVERFLOW"},
                                                         {SIGABRT, "SIGABRT"},
                                                         {0x12345678, "UNKNOWN"}};
  for (const auto& [code, name] : cases)
    EXPECT_STREQ(GetExceptionString(code), name) << std::hex << code;
  // The signal's cause picks the code, as with SIGFPE and FLTDIV giving 0xC000008E, while SIGABRT
  // comes back as its own number, which GetExceptionString also names.
  const std::tuple<int, int, std::uint32_t> signalCases[] = {{SIGBUS, BUS_ADRALN, 0x80000002},
                                                         {SIGILL, ILL_ILLOPC, 0xC000001D},
                                                         {SIGTRAP, TRAP_BRKPT, 0x80000003},
                                                         {SIGFPE, FPE_FLTDIV, 0xC000008E},
                                                         {SIGABRT, SI_USER, SIGABRT}};
  for (const auto& [signal, cause, code] : signalCases)
    EXPECT_EQ(CrashReport::ExceptionCode(signal, cause), code) << signal;
}

TEST_F(CrashReportTest, GetLogicalAddressFindsTheModuleOfCodeAndNoneForOtherMemory) {
  // Installed in the test process itself, not in a child, hence the removal at the end.
  InstallCrashHandler(report());
  char module[260];
  unsigned section = 9;
  std::uintptr_t offset = 9;
  EXPECT_TRUE(GetLogicalAddress(reinterpret_cast<const void*>(&DivideByZero), module, sizeof module, section, offset));
  EXPECT_GE(section, 1u);
  char self[4096] = {};
  ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
  EXPECT_STREQ(module, self);
  auto* heap = new int(0);
  // Heap memory belongs to no module, so the lookup fails and must also clear the module name and
  // section left by the successful call.
  EXPECT_FALSE(GetLogicalAddress(heap, module, sizeof module, section, offset));
  delete heap;
  EXPECT_STREQ(module, "");
  EXPECT_EQ(section, 0u);
  RemoveCrashHandler();
}

// QDesktopServices calls the handler by its slot name, so this needs Q_OBJECT and, being declared
// in a source file, the moc include at the end.
class ReportViewerRecorder : public QObject {
  Q_OBJECT
public:
  QStringList opened;
public slots:
  void open(const QUrl& url) { opened << url.toLocalFile(); }
};

class CrashReportOffer : public RegistrySandbox {
protected:
  void TearDown() override {
    // The prompt holds references to the test's locals, so it is replaced before anything could
    // call it again.
    InstallCrashReportPrompt({});
    RegistrySandbox::TearDown();
  }
  void append(const QByteArray& bytes) {
    QFile file(report);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write(bytes);
  }

  QTemporaryDir dir;
  // Initialised from dir, which therefore has to be declared first.
  QString report = dir.filePath(CrashReport::kFileName);
};

// The start offers a report once for every growth; a yes opens it.
TEST_F(CrashReportOffer, AReportThatGrewIsOfferedOnceAndOpenedOnAYes) {
  ReportViewerRecorder recorder;
  QDesktopServices::setUrlHandler("file", &recorder, "open");
  QStringList asked;
  bool answer = false;
  // The answer is captured by reference, so changing it later changes what the same prompt
  // returns.
  InstallCrashReportPrompt([&](const QString& path) {
    asked << path;
    return answer;
  });
  EXPECT_FALSE(OfferNewCrashReport(report));
  append("// first report\r\n");
  // The file grew from nothing to 17 bytes, so the prompt is asked and says no; the second call
  // finds the same 17 bytes and does not ask. The next append makes it 35 and brings a new
  // question.
  EXPECT_FALSE(OfferNewCrashReport(report));
  EXPECT_FALSE(OfferNewCrashReport(report));
  EXPECT_EQ(asked, QStringList{report});
  answer = true;
  append("// second report\r\n");
  EXPECT_TRUE(OfferNewCrashReport(report));
  EXPECT_EQ(asked, (QStringList{report, report}));
  EXPECT_EQ(recorder.opened, QStringList{report});
  // The recorder is a local object, so the handler is taken away before it goes out of scope.
  QDesktopServices::unsetUrlHandler("file");
}

}  // namespace

#include "CrashReportTest.moc"
