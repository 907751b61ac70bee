/*
 * Writes a report of a fatal signal from inside the signal handler, and offers that report to the
 * user at a later start. InstallCrashHandler fills the module table, the report path and the
 * alternate stack in advance, and the handler only reads this static state and formats into fixed
 * buffers. On the first fault FatalSignalHandler opens the file, lets GenerateExceptionReport
 * write it, and raises the signal again with its default action. OfferNewCrashReport works apart
 * from the handler and compares the file's size with the one kept in the preferences.
 */
#include "shell/CrashReport.h"

#include "core/DeskTopSettings.h"
#include "platform/Folders.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <array>
#include <cstring>

#include <fcntl.h>
#include <link.h>
#include <signal.h>
#include <ucontext.h>
#include <unistd.h>

volatile std::sig_atomic_t bCrashHandled = 0;

namespace {

// Everything the handler needs is made at installation: it may not allocate.
constexpr std::size_t kPathSize = 260;
// Modules past this number are left out of the table, and addresses in them are reported as in no
// module.
constexpr std::size_t kMaxModules = 512;
constexpr std::size_t kMaxSegments = 8;
constexpr std::size_t kLineSize = 1024;
constexpr std::array<int, 7> kFatalSignals{SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP, SIGABRT, SIGSYS};

// An address range with start included and end excluded.
struct Segment {
  std::uintptr_t start;
  std::uintptr_t end;
};

struct Module {
  char path[kPathSize];
  std::size_t segmentCount;
  Segment segments[kMaxSegments];
};

Module Modules[kMaxModules];
std::size_t ModuleCount = 0;
char ReportFile[4096];
// Indexed by signal number. Only the entries of kFatalSignals are filled, by the first
// installation.
struct sigaction PreviousActions[NSIG];
bool bInstalled = false;
// An alternate stack, so that a stack overflow can still be reported.
alignas(16) char AlternateStack[64 * 1024];
// The signal name of GetExceptionString's signal case.
char SignalName[32];

CrashReportPrompt Prompt;

// Copies at most size - 1 characters and ends the text with a zero; a null source gives an empty
// text. The size must be at least 1, since the zero is written in any case.
void CopyText(char* to, std::size_t size, const char* from) {
  std::size_t i = 0;
  for (; from && from[i] && i + 1 < size; ++i)
    to[i] = from[i];
  to[i] = '\0';
}

// Called by dl_iterate_phdr once for each loaded object; a result other than 0 stops the walk,
// which is how a full table ends it.
int AddModule(dl_phdr_info* info, std::size_t, void*) {
  if (ModuleCount == kMaxModules)
    return 1;
  Module& module = Modules[ModuleCount];
  // The program itself has no name of its own in the loader's list.
  if (info->dlpi_name && info->dlpi_name[0]) {
    CopyText(module.path, kPathSize, info->dlpi_name);
  } else {
    // readlink writes no terminating zero, so one byte is held back for it. A failure returns -1
    // and leaves an empty path.
    const ssize_t length = readlink("/proc/self/exe", module.path, kPathSize - 1);
    module.path[length > 0 ? length : 0] = '\0';
  }
  module.segmentCount = 0;
  for (int i = 0; i < info->dlpi_phnum && module.segmentCount < kMaxSegments; ++i) {
    const ElfW(Phdr)& header = info->dlpi_phdr[i];
    if (header.p_type != PT_LOAD)
      continue;
    // p_vaddr counts from the load base. The size in memory is used because it includes
    // zero-filled data that the file does not hold. Base 0x7F0000000000, p_vaddr 0x1000 and
    // p_memsz 0x500 give 0x7F0000001000 up to 0x7F0000001500.
    const std::uintptr_t start = info->dlpi_addr + header.p_vaddr;
    module.segments[module.segmentCount++] = {start, start + header.p_memsz};
  }
  // A module without a loaded segment is not counted, so the next one overwrites its slot.
  if (module.segmentCount > 0)
    ++ModuleCount;
  return 0;
}

// --- Formatting without the C library's allocating functions -------------------------------------

class Line {
public:
  // Text past 1023 characters is dropped without a sign. A null text adds nothing, and the
  // returned reference lets calls be chained.
  Line& Text(const char* text) {
    while (text && *text && length + 1 < kLineSize)
      buffer[length++] = *text++;
    return *this;
  }
  // Writes exactly the number of digits asked for, highest first, unless the line is full. With 4
  // digits the shifts are 12, 8, 4 and 0: 0x2B becomes "002B", and of 0x12345 only "2345" remains.
  Line& Hex(std::uint64_t value, int digits) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (int shift = (digits - 1) * 4; shift >= 0 && length + 1 < kLineSize; shift -= 4)
      buffer[length++] = kDigits[(value >> shift) & 0xF];
    return *this;
  }
  // write may take only part of the line, so the loop goes on from the first unwritten byte. An
  // error ends it quietly, as the handler has nowhere to report one.
  void WriteTo(int fd) const {
    std::size_t written = 0;
    while (written < length) {
      const ssize_t n = write(fd, buffer + written, length - written);
      if (n <= 0)
        return;
      written += static_cast<std::size_t>(n);
    }
  }

private:
  char buffer[kLineSize];
  std::size_t length = 0;
};

struct Registers {
  std::uint64_t rax = 0, rbx = 0, rcx = 0, rdx = 0, rsi = 0, rdi = 0, rip = 0, rsp = 0, rbp = 0, flags = 0;
  std::uint16_t cs = 0, ss = 0, ds = 0, es = 0, fs = 0, gs = 0;
};

// Linux saves no SS, DS and ES in the signal context of an x86-64 process: they stay 0.
Registers RegistersOf(const void* context) {
  Registers r;
#if defined(__x86_64__)
  if (!context)
    return r;
  const greg_t* g = static_cast<const ucontext_t*>(context)->uc_mcontext.gregs;
  r = {static_cast<std::uint64_t>(g[REG_RAX]), static_cast<std::uint64_t>(g[REG_RBX]),
       static_cast<std::uint64_t>(g[REG_RCX]), static_cast<std::uint64_t>(g[REG_RDX]),
       static_cast<std::uint64_t>(g[REG_RSI]), static_cast<std::uint64_t>(g[REG_RDI]),
       static_cast<std::uint64_t>(g[REG_RIP]), static_cast<std::uint64_t>(g[REG_RSP]),
       static_cast<std::uint64_t>(g[REG_RBP]), static_cast<std::uint64_t>(g[REG_EFL])};
  // One 64-bit slot packs several selectors of 16 bits: CS lowest, then GS, then FS. A value of
  // 0x33 gives CS 0033, and 0 for the other two.
  const auto segments = static_cast<std::uint64_t>(g[REG_CSGSFS]);
  r.cs = static_cast<std::uint16_t>(segments);
  r.gs = static_cast<std::uint16_t>(segments >> 16);
  r.fs = static_cast<std::uint16_t>(segments >> 32);
#else
  (void)context;
#endif
  return r;
}

// A fault after the first, or during the first report: the handler that was there before answers.
void PassToPrevious(int signal, siginfo_t* info, void* context) {
  const struct sigaction& previous = PreviousActions[signal];
  // Put back before the call, so that further signals of this number go straight to the earlier
  // action.
  sigaction(signal, &previous, nullptr);
  // SA_SIGINFO tells which of the two handler forms was stored; they may share storage, so the
  // flag has to be tested first.
  if ((previous.sa_flags & SA_SIGINFO) && previous.sa_sigaction) {
    previous.sa_sigaction(signal, info, context);
    return;
  }
  if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
    previous.sa_handler(signal);
    return;
  }
  // The earlier action was to default or to ignore, and there is no function to call. The signal
  // is blocked until the handler returns, and then meets that action.
  raise(signal);
}

void WriteMessage() {
  Line message;
  message.Text(CrashReport::kCaption).Text(": ").Text(CrashReport::kMessage).Text("\n");
  message.WriteTo(STDERR_FILENO);
}

void FatalSignalHandler(int signal, siginfo_t* info, void* context) {
  if (bCrashHandled) {
    PassToPrevious(signal, info, context);
    return;
  }
  // Set before the report is begun: a fault while writing it then goes to PassToPrevious instead
  // of starting a second report.
  bCrashHandled = 1;
  // O_APPEND keeps the earlier reports, and O_SYNC makes each write wait for the storage, as the
  // process is about to end. If the file cannot be opened, the message is still written and the
  // process still ends.
  const int fd = open(ReportFile, O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC | O_SYNC, 0600);
  if (fd >= 0) {
    GenerateExceptionReport(fd, signal, info, context);
    close(fd);
  }
  WriteMessage();
  // The signal's own end: blocked while the handler runs, it arrives once the handler returns.
  struct sigaction ending {};
  ending.sa_handler = SIG_DFL;
  sigemptyset(&ending.sa_mask);
  sigaction(signal, &ending, nullptr);
  raise(signal);
}

struct NamedCode {
  std::uint32_t code;
  const char* name;
};

constexpr NamedCode kExceptionNames[] = {
    {0x80000001, "GUARD_PAGE"},
    {0x80000002, "DATATYPE_MISALIGNMENT"},
    {0x80000003, "BREAKPOINT"},
    {0x80000004, "SINGLE_STEP"},
    {0xC0000005, "ACCESS_VIOLATION"},
    {0xC0000006, "IN_PAGE_ERROR"},
    {0xC0000008, "INVALID_HANDLE"},
    {0xC000001D, "ILLEGAL_INSTRUCTION"},
    {0xC0000025, "NONCONTINUABLE_EXCEPTION"},
    {0xC0000026, "INVALID_DISPOSITION"},
    {0xC000008C, "ARRAY_BOUNDS_EXCEEDED"},
    {0xC000008D, "FLT_DENORMAL_OPERAND"},
    {0xC000008E, "FLT_DIVIDE_BY_ZERO"},
    {0xC000008F, "FLT_INEXACT_RESULT"},
    {0xC0000090, "FLT_INVALID_OPERATION"},
    {0xC0000091, "FLT_OVERFLOW"},
    {0xC0000092, "FLT_STACK_CHECK"},
    {0xC0000093, "FLT_UNDERFLOW"},
    {0xC0000094, "INT_DIVIDE_BY_ZERO"},
    {0xC0000095, "INT_OVERFLOW"},
    {0xC0000096, "PRIV_INSTRUCTION"},
    {0xC00000FD, "STACK_OVERFLOW"},
};

// The default takes in an invalid operation as well as causes not listed, such as a SIGFPE sent by
// another process.
std::uint32_t FloatingPointCode(int cause) {
  switch (cause) {
    case FPE_INTDIV: return 0xC0000094;
    case FPE_INTOVF: return 0xC0000095;
    case FPE_FLTDIV: return 0xC000008E;
    case FPE_FLTOVF: return 0xC0000091;
    case FPE_FLTUND: return 0xC0000093;
    case FPE_FLTRES: return 0xC000008F;
    case FPE_FLTSUB: return 0xC000008C;
    default: return 0xC0000090;
  }
}

}  // namespace

namespace CrashReport {

QString ReportPath() { return QDir(Folders::stateFolder()).filePath(QLatin1String(kFileName)); }

std::uint32_t ExceptionCode(int signal, int cause) {
  switch (signal) {
    case SIGSEGV: return 0xC0000005;
    case SIGBUS: return 0x80000002;
    case SIGILL: return cause == ILL_PRVOPC || cause == ILL_PRVREG ? 0xC0000096 : 0xC000001D;
    case SIGFPE: return FloatingPointCode(cause);
    case SIGTRAP: return 0x80000003;
    // SIGABRT (6) becomes code 6, which GetExceptionString turns back into a signal name.
    default: return static_cast<std::uint32_t>(signal);
  }
}

}  // namespace CrashReport

const char* GetExceptionString(std::uint32_t code) {
  for (const NamedCode& named : kExceptionNames)
    if (named.code == code)
      return named.name;
  // Signal numbers lie below NSIG and the exception codes start at 0x80000001, so the value alone
  // tells them apart. sigabbrev_np gives the name without its prefix, "ABRT" for 6, or null for a
  // number it does not know.
  const char* abbreviation = code < NSIG ? sigabbrev_np(static_cast<int>(code)) : nullptr;
  if (!abbreviation)
    return "UNKNOWN";
  CopyText(SignalName, sizeof SignalName, "SIG");
  // Starts on the zero that the first copy left, with the size reduced by the 3 characters already
  // used.
  CopyText(SignalName + 3, sizeof SignalName - 3, abbreviation);
  return SignalName;
}

bool GetLogicalAddress(const void* address, char* module, std::size_t size, unsigned& section, std::uintptr_t& offset) {
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  // The offset counts from the segment, not from the module's base: for a second segment that
  // starts at 0x401000, address 0x401234 gives section 2 and offset 0x234.
  for (std::size_t m = 0; m < ModuleCount; ++m) {
    for (std::size_t s = 0; s < Modules[m].segmentCount; ++s) {
      const Segment& segment = Modules[m].segments[s];
      if (at >= segment.start && at < segment.end) {
        CopyText(module, size, Modules[m].path);
        section = static_cast<unsigned>(s + 1);
        offset = at - segment.start;
        return true;
      }
    }
  }
  CopyText(module, size, "");
  section = 0;
  offset = 0;
  return false;
}

void GenerateExceptionReport(int fd, int signal, const siginfo_t* info, const void* context) {
  const std::uint32_t code = CrashReport::ExceptionCode(signal, info ? info->si_code : 0);
  const Registers r = RegistersOf(context);
  // Without the context the address the signal names stands for the fault address.
  const std::uint64_t faultAddress = context ? r.rip : reinterpret_cast<std::uintptr_t>(info ? info->si_addr : nullptr);
  char module[kPathSize];
  unsigned section = 0;
  std::uintptr_t offset = 0;
  // The result needs no test, because a miss also fills all three outputs: section 0, offset 0 and
  // an empty path are then printed.
  GetLogicalAddress(reinterpret_cast<const void*>(faultAddress), module, sizeof module, section, offset);
  // Each line is written as soon as it is formatted, so a fault further down leaves the lines
  // before it in the file.
  Line().Text("// =====================================================\r\n").WriteTo(fd);
  Line().Text("// Exception Report \r\n").WriteTo(fd);
  Line().Text("Exception code: ").Hex(code, 8).Text(" ").Text(GetExceptionString(code)).Text("\r\n").WriteTo(fd);
  Line().Text("Fault address:  ").Hex(faultAddress, 16).Text(" ").Hex(section, 2).Text(":").Hex(offset, 16)
      .Text(" ").Text(module).Text("\r\n").WriteTo(fd);
  Line().Text("\r\nRegisters:\r\n").WriteTo(fd);
  const std::pair<const char*, std::uint64_t> general[] = {{"RAX:", r.rax}, {"RBX:", r.rbx}, {"RCX:", r.rcx},
                                                           {"RDX:", r.rdx}, {"RSI:", r.rsi}, {"RDI:", r.rdi}};
  for (const auto& [name, value] : general)
    Line().Text(name).Hex(value, 16).Text("\r\n").WriteTo(fd);
  Line().Text("CS:RIP:").Hex(r.cs, 4).Text(":").Hex(r.rip, 16).Text("\r\n").WriteTo(fd);
  Line().Text("SS:RSP:").Hex(r.ss, 4).Text(":").Hex(r.rsp, 16).Text("  RBP:").Hex(r.rbp, 16).Text("\r\n").WriteTo(fd);
  Line().Text("DS:").Hex(r.ds, 4).Text("  ES:").Hex(r.es, 4).Text("  FS:").Hex(r.fs, 4).Text("  GS:").Hex(r.gs, 4)
      .Text("\r\n").WriteTo(fd);
  Line().Text("Flags:").Hex(r.flags, 8).Text("\r\n").WriteTo(fd);
  Line().Text("\r\n").WriteTo(fd);
}

void InstallCrashHandler(const QString& reportPath) {
  // The folder is made now, because the handler's open can create the file but not a folder.
  QDir().mkpath(QFileInfo(reportPath).path());
  CopyText(ReportFile, sizeof ReportFile, QFile::encodeName(reportPath).constData());
  // Starting from zero lets a repeated installation rebuild the table instead of adding the same
  // modules again.
  ModuleCount = 0;
  dl_iterate_phdr(AddModule, nullptr);
  stack_t stack{};
  stack.ss_sp = AlternateStack;
  stack.ss_size = sizeof AlternateStack;
  sigaltstack(&stack, nullptr);
  struct sigaction action {};
  action.sa_sigaction = FatalSignalHandler;
  // SA_SIGINFO selects the handler form with three parameters. SA_ONSTACK moves the handler to the
  // alternate stack; after a stack overflow the normal one has no room for it.
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  // A repeated installation saves nothing: it would store FatalSignalHandler as its own
  // predecessor, and PassToPrevious would call it again without end.
  for (const int signal : kFatalSignals)
    sigaction(signal, &action, bInstalled ? nullptr : &PreviousActions[signal]);
  bInstalled = true;
}

void RemoveCrashHandler() {
  // Without an installation PreviousActions holds only zeros, and restoring them would reset the
  // signals to their defaults.
  if (!bInstalled)
    return;
  for (const int signal : kFatalSignals)
    sigaction(signal, &PreviousActions[signal], nullptr);
  bInstalled = false;
}

void InstallCrashReportPrompt(CrashReportPrompt prompt) { Prompt = std::move(prompt); }

bool OfferNewCrashReport(const QString& reportPath) {
  if (!Prompt)
    return false;
  // A missing file has size 0, and a kept text that is no number also reads as 0, so nothing is
  // offered before the first report.
  const qint64 size = QFileInfo(reportPath).size();
  const qint64 toldSize = DeskTopSettings::ReadText(DeskTopSettings::Kept::CrashReportSize).toLongLong();
  // A report that was removed or shortened by the user starts the count again.
  if (size == toldSize)
    return false;
  // A size that cannot be kept would be offered again at every start.
  if (!DeskTopSettings::Write(DeskTopSettings::Kept::CrashReportSize, QString::number(size)) || size < toldSize ||
      !Prompt(reportPath))
    return false;
  // The result tells whether the desktop accepted the request to open the file.
  return QDesktopServices::openUrl(QUrl::fromLocalFile(reportPath));
}
