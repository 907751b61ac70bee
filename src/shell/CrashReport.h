#pragma once
// The crash report. InstallCrashHandler, called once at start-up, makes a table of the loaded
// modules and their loaded segments and installs a handler of the fatal signals (SIGSEGV, SIGBUS,
// SIGILL, SIGFPE, SIGTRAP, SIGABRT, SIGSYS). The first fault appends a plain-text report to
// "UAELog.txt" (exception code and name, fault address as module segment and offset, the
// registers), writes the closing message to the standard error stream, sets bCrashHandled and ends
// the process by the signal's default action. A later fault goes to the handler that was installed
// before. The handler makes only async-signal-safe calls; the report is never sent anywhere.
//
// Signals become the exception codes of the report's format: SIGSEGV C0000005 ACCESS_VIOLATION,
// SIGBUS 80000002, SIGILL C000001D (C0000096 for a privileged instruction), SIGFPE by its cause
// (C0000094 for an integer divide by zero), SIGTRAP 80000003; any other signal keeps its number and
// is named by its signal name ("SIGABRT"). docs/settings.md gives the report's lines.
//
// The next start offers a report that grew since the user was last told of it (OfferNewCrashReport).

#include <QString>

#include <csignal>
#include <cstdint>
#include <functional>

// Set once the first fault has been handled.
extern volatile std::sig_atomic_t bCrashHandled;

namespace CrashReport {

inline constexpr const char* kFileName = "UAELog.txt";
inline constexpr const char* kCaption = "Unexpected Program Error";
inline constexpr const char* kMessage =
    "The program has encountered an error and needs to close. Any changes to the document since last save may have been lost.";

// "UAELog.txt" in the user's state folder.
QString ReportPath();

// The exception code of a signal and its cause (siginfo's si_code).
std::uint32_t ExceptionCode(int signal, int cause);

}  // namespace CrashReport

// Installs the handler; the report goes to reportPath (created mode 0600 when missing; a link is
// not followed). The module table is made now: libraries loaded later show as no module.
void InstallCrashHandler(const QString& reportPath = CrashReport::ReportPath());
// Restores the handlers that were installed before (tests, and the end of the program).
void RemoveCrashHandler();

// The name of an exception code; for a signal number, the signal's name. The text lives in a
// program-wide buffer for the signal case.
const char* GetExceptionString(std::uint32_t code);

// Finds the module that holds the address: its full path goes into module (at most size bytes with
// the terminating zero), the 1-based number of its loaded segment that holds the address into
// section and the offset from that segment's start into offset. False, with an empty path, section
// 0 and offset 0, when no module of the table holds the address.
bool GetLogicalAddress(const void* address, char* module, std::size_t size, unsigned& section, std::uintptr_t& offset);

// Writes one report to the open file: code and fault address from the signal, registers from the
// context (ucontext_t*, may be null).
void GenerateExceptionReport(int fd, int signal, const siginfo_t* info, const void* context);

// The question whether to open a new report: the report's path; true to open it.
using CrashReportPrompt = std::function<bool(const QString& reportPath)>;
// The user interface installs its box; without one nothing is offered (runs nobody watches).
void InstallCrashReportPrompt(CrashReportPrompt prompt);

// When the report at reportPath grew since the last offer, asks the user and opens it (with the
// desktop's viewer) on a yes; the size told of is kept in the preferences ("CrashReportSize")
// either way. True when it was opened.
bool OfferNewCrashReport(const QString& reportPath = CrashReport::ReportPath());
