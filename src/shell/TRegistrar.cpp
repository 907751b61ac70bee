/*
 * Writes or removes, per user, the three files that make the desktop and the session bus know the
 * program. The constructor does the whole run: it gathers the command line's option words into one
 * bit set and then calls Register, Unregister or neither. Register joins path functions, which
 * name a file from the application's fields, with text functions, which build its content;
 * Unregister uses the same paths, so it finds the files only with the same fields. A failing step
 * throws TXOwl and ends the run there, with the earlier steps done.
 */
#include "shell/TRegistrar.h"

#include "platform/FileReplace.h"
#include "platform/Folders.h"
#include "platform/TCmdLine.h"
#include "platform/TXOwl.h"
#include "shell/RegisterInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

struct TOptionName {
  const char* word;
  TRegistrar::TOption option;
};

// Two words, UnregServer and Unregister, share one bit, so the rest of the class tests a single
// option for both.
constexpr TOptionName kOptionNames[] = {
    {"RegServer", TRegistrar::RegServer},   {"UnregServer", TRegistrar::UnregServer},
    {"Unregister", TRegistrar::UnregServer}, {"TypeLib", TRegistrar::TypeLib},
    {"Automation", TRegistrar::Automation}, {"Embedding", TRegistrar::Embedding},
    {"Language", TRegistrar::Language},     {"Debug", TRegistrar::Debug},
    {"NoRegValidate", TRegistrar::NoRegValidate}, {"QuietReg", TRegistrar::QuietReg}};

// The character after the word decides: "Debug" and "debug=1" name Debug, "Debugger" does not. The
// size is compared first, so the index is read only when a character follows.
bool namesOption(const QString& token, QLatin1String word) {
  if (!token.startsWith(word, Qt::CaseInsensitive))
    return false;
  return token.size() == word.size() || token[word.size()] == '=' || token[word.size()] == ':';
}

// An argument in double quotes with the quoting characters escaped, as a shell reads it (and so
// the session bus reads a service file's Exec line).
QString shellQuoted(const QString& argument) {
  // For example a$b becomes "a\$b", with the outer quotes part of the result.
  QString quoted;
  for (const QChar c : argument) {
    if (c == '"' || c == '`' || c == '$' || c == '\\')
      quoted += '\\';
    quoted += c;
  }
  return '"' + quoted + '"';
}

// A desktop entry's Exec argument: shell-quoted, then with the string value's own backslashes
// doubled and "%" doubled for the field codes.
QString execArgument(const QString& argument) {
  // The quoting must come first, because its backslashes need doubling too: a$b becomes "a\$b" and
  // then "a\\$b". A single backslash in the path ends as four.
  return shellQuoted(argument).replace('\\', QStringLiteral("\\\\")).replace('%', QStringLiteral("%%"));
}

// A line break in the path would end the Exec line and let the rest of the path stand as a line of
// its own.
void refuseControlCharacters(const QString& programPath) {
  if (std::any_of(programPath.begin(), programPath.end(), [](QChar c) { return c.category() == QChar::Other_Control; }))
    throw TXOwl(QStringLiteral("The program's path holds a control character"));
}

void writeWhole(const QString& path, const QString& text) {
  RemoveLink(path);
  QString error;
  // When the folder cannot be made, the write is not tried and error stays empty, which is how the
  // message comes to say "no folder".
  if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !FileReplace::write(path, text.toUtf8(), &error))
    throw TXOwl(QStringLiteral("Cannot write %1: %2").arg(path, error.isEmpty() ? QStringLiteral("no folder") : error));
}

void removeFile(const QString& path) {
  QFile file(path);
  // exists() follows a link and answers false for one whose target is gone, so links are asked for
  // separately. A file that is not there is no error, and unregistering twice succeeds.
  if (QFileInfo(path).isSymLink() || file.exists())
    if (!file.remove())
      throw TXOwl(QStringLiteral("Cannot remove %1: %2").arg(path, file.errorString()));
}

}  // namespace

TRegistrar::TRegistrar(const TApplicationReg& application, const QStringList& arguments,
                       const QString& programPath) {
  TCmdLine line(arguments);
  while (line.NextToken() != TCmdLine::Done)
    if (line.Kind() == TCmdLine::Option)
      options |= OptionOf(line.Token());
  // With both options given, removal wins and nothing is written.
  if (IsOptionSet(UnregServer))
    Unregister(application);
  else if (IsOptionSet(RegServer))
    Register(application, programPath);
}

unsigned TRegistrar::OptionOf(const QString& token) {
  unsigned found = 0;
  for (const TOptionName& name : kOptionNames)
    if (namesOption(token, QLatin1String(name.word)))
      found |= name.option;
  return found;
}

QString TRegistrar::DesktopEntryPath(const TApplicationReg& application) {
  return Folders::desktopDataFolder() + "/applications/" + application.progid + ".desktop";
}

QString TRegistrar::MimePackagePath(const TApplicationReg& application) {
  return Folders::desktopDataFolder() + "/mime/packages/" + application.appname + ".xml";
}

QString TRegistrar::BusServicePath(const TApplicationReg& application) {
  return Folders::desktopDataFolder() + "/dbus-1/services/" + application.busName + ".service";
}

QString TRegistrar::BusService(const TApplicationReg& application, const QString& programPath) {
  refuseControlCharacters(programPath);
  return QStringLiteral("[D-BUS Service]\nName=%1\nExec=%2 %3\n")
      .arg(application.busName, shellQuoted(programPath), application.cmdline);
}

// Only documents flagged with kRegisterExtensionFlag are listed, each type closed by the ";" that
// a desktop entry's list needs.
QString TRegistrar::DesktopEntry(const TApplicationReg& application, const QString& programPath) {
  refuseControlCharacters(programPath);
  QString mimeTypes;
  for (const TDocumentReg& document : DocumentRegs)
    if (document.docflags & kRegisterExtensionFlag)
      mimeTypes += QLatin1String(document.mimeType) + ';';
  // One arg call fills all places in a single pass, so a "%1" inside a value stays as it is;
  // chained calls could fill it. "%F" is no place marker and stays for the desktop, which puts the
  // opened files there.
  return QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.5\nName=%1\nExec=%2 %F\nIcon=%3\n"
                        "MimeType=%4\nTerminal=false\nCategories=Office;\n"
                        "X-Corvane-ProgID=%5\nX-Corvane-ClassID=%6\nX-Corvane-AutomationCommandLine=%7\n"
                        "X-Corvane-Usage=%8\n")
      .arg(application.description, execArgument(programPath), QLatin1String(kApplicationIconName), mimeTypes,
           application.progid, application.clsid, application.cmdline, application.usage);
}

QString TRegistrar::MimePackage() {
  QString types;
  // Every document type is written here, whatever its docflags. The loop must go by reference,
  // since the first entry is recognised by its address.
  for (const TDocumentReg& document : DocumentRegs) {
    // The label type has the document icon.
    const QString icon = &document == &DocumentRegs[0]
                             ? QStringLiteral("    <icon name=\"%1\"/>\n").arg(QLatin1String(kDocumentIconName))
                             : QString();
    // The icon text brings its own line end, so a type without an icon leaves no blank line.
    types += QStringLiteral("  <mime-type type=\"%1\">\n    <comment>%2</comment>\n%3    <glob pattern=\"%4\"/>\n"
                            "  </mime-type>\n")
                 .arg(QLatin1String(document.mimeType), QLatin1String(document.description), icon,
                      QLatin1String(document.docfilter));
  }
  return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n%1"
                        "</mime-info>\n")
      .arg(types);
}

void TRegistrar::Register(const TApplicationReg& application, const QString& programPath) const {
  writeWhole(MimePackagePath(application), MimePackage());
  writeWhole(DesktopEntryPath(application), DesktopEntry(application, programPath));
  writeWhole(BusServicePath(application), BusService(application, programPath));
}

void TRegistrar::Unregister(const TApplicationReg& application) const {
  removeFile(DesktopEntryPath(application));
  removeFile(MimePackagePath(application));
  removeFile(BusServicePath(application));
}
