/*
 * Answers help, version and unknown switches from the argument list alone, and returns an exit
 * status or, when the start-up should go on, nothing. A first pass looks for help and version, a
 * second for an option word that neither TRegistrar nor the two word tables know. A help request
 * therefore wins over an unknown switch that stands before it. The tables only tell whether a word
 * is known; no switch is carried out here.
 */
#include "shell/CommandLineSwitches.h"

#include "core/ProjectRCVersion.h"
#include "platform/TCmdLine.h"
#include "shell/TRegistrar.h"

#include <QString>

namespace {

// PrintLine ends each entry with a newline, so the entries carry none. A new switch needs a line
// here and, unless TRegistrar knows it, a word in one of the tables below; otherwise it is refused
// as unknown.
constexpr const char* kHelp[] = {
    "Usage: tandrel [switches] [label.lbl ... | stock.stk ... | job.job]",
    "  label.lbl, label.lbt   open the labels (a stock.stk when no label is named)",
    "  job.job                run the job file (see docs/job-files.md)",
    "  -x                     with a job file: run it and end",
    "  -i                     with a job file: the same as -x",
    "  -p                     print the label opened",
    "  /restartmanager        reopen the labels saved when the last session ended",
    "  -silent                ask nothing; errors are not shown",
    "  -log                   write the run log",
    "  -novora                start without the barcode engine's printer preparation",
    "  -lang=XXX              use the language module of the three-letter code",
    "  -regserver             register the program and its file types with the desktop, then end",
    "  -unregserver           remove that registration (also -unregister), then end",
    "  -automation, -embedding  start for an automation client, without a window",
    "  -typelib               an automation server switch",
    "Switches may start with \"/\" as well; a word starting with \"/\" that names a file, or ends in",
    "  .lbl, .lbt, .stk or .job, is a file.",
    "  -h, --help             print this text;  --version  print the version",
    "Job-file lines: LABEL file[,printer]  SET name=value  PRINTER name  SETPRINTPARAM key=value",
    "  PORT file[,APPEND]  PRINT quantity[,skip[,copies[,sets]]]  PRINTJOBNAME name",
    "  SESSIONSTART  SESSIONPRINT quantity[,skip]  SESSIONEND  FILECLOSE  CLEARVARIABLEVALUES",
    "  IGNOREERROR ON|OFF  TEXTQUALIFIER c  USERNAME name  WORKSTATION name  PARENTPRINTJOBID id",
    "  MESSAGEBOX text[,caption]  CREATEFILE file  DELETEFILE file  RETURN  QUIT",
    "  EXPORTLABEL file[,variant[,TRUE]]  IMPORTLABEL source,target[,converter[,format]]",
    "  ; in the first column starts a comment",
    "Exit statuses:",
    "  0    the program ended normally, a registration run, or a job file run with -x or -i",
    "  1    the start failed (the reason was shown), a job file that cannot be read, an unknown switch,",
    "       -automation where no session bus can be served, or a label or stock named to print",
    "       with -p, or without a display, that cannot be opened",
    "  2    a line of a job file run with -x or -i failed",
    "  3    a job file run with -x or -i ended, but a print of it was handed to the spooler without",
    "       the spooler confirming that it printed (a stopped queue, a held job, a queue without job",
    "       history); its values count as given out, and standard error says why",
    "  255  the start-up failed; the reason was shown under \"Exception\"",
};

// Option words compared over their own length (the rest of the argument may follow), and whole
// option words; the case is ignored. The registrar's own words (RegServer, TypeLib, Language,
// Debug ...) are its to tell.
constexpr const char* kBeginningWords[] = {"regserver", "unregserver", "unregister", "automation",
                                           "embedding", "silent", "lang="};
// The one-letter words have to be compared whole: as beginnings, "p" or "i" would accept every
// word that starts with that letter.
constexpr const char* kWholeWords[] = {"log", "novora", "p", "i", "x", "dde", "restartmanager"};

// word: an option word without its introducer.
bool IsProgramSwitch(const QString& word) {
  // Any result but 0 means that the registrar knows the word, so its words need no entry in the
  // tables.
  if (TRegistrar::OptionOf(word) != 0)
    return true;
  // The word must start with the entry, so "LANG=DEU" passes through "lang=", while "unregserver"
  // needs its own entry beside "regserver".
  for (const char* beginning : kBeginningWords)
    if (word.startsWith(QLatin1String(beginning), Qt::CaseInsensitive))
      return true;
  for (const char* whole : kWholeWords)
    if (word.compare(QLatin1String(whole), Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

void PrintLine(std::FILE* stream, const QString& text) { std::fprintf(stream, "%s\n", text.toLocal8Bit().constData()); }

} // namespace

std::optional<int> AnswerInformationSwitches(const QStringList& arguments, std::FILE* out, std::FILE* err) {
  // These words are compared exactly, case included, and the first one in the list decides:
  // "--version --help" prints the version. This pass has to come before the check for unknown
  // switches, because "h", "-help" and "-version" are in neither table.
  for (const QString& argument : arguments) {
    if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
      for (const char* line : kHelp)
        PrintLine(out, QLatin1String(line));
      return 0;
    }
    if (argument == QLatin1String("--version")) {
      const VersionBlock version = ProjectRCVersion::ProgramVersion();
      PrintLine(out, version.productName + QLatin1Char(' ') + version.productVersion);
      PrintLine(out, version.copyright);
      return 0;
    }
  }
  // An option word is one the command line reads as such, "-" or "/" alike (TCmdLine).
  for (const QString& argument : arguments) {
    // Arguments that TCmdLine does not take for options, such as file names, pass unchecked.
    // mid(1) drops one introducer character only: "/LOG" is looked up as "LOG", but "--log" as
    // "-log", which the tables do not hold.
    if (TCmdLine::IsOption(argument) && !IsProgramSwitch(argument.mid(1))) {
      PrintLine(err, QStringLiteral("tandrel: unknown switch \"%1\"; tandrel --help lists the switches").arg(argument));
      return 1;
    }
  }
  // An empty argument list also ends here, and the program starts.
  return std::nullopt;
}
