#pragma once
// The layout of the variable file (".lvr") that the keyboard-terminal downloader reads, made from
// the label's text form: the label's own text form names its group counts after the record they
// follow and writes booleans as 0 and 1, which keeps label files (.lbt) readable as they are; the
// downloader reads named counts in "GENERAL", "TRUE" and "FALSE", and numbered keys such as
// "InVar1". Disabled prompted variables are left out and take no number. docs/export-files.md
// describes the result.

#include <QByteArray>

namespace TerminalVariableFile {

QByteArray FromTextForm(const QByteArray& textForm);

} // namespace TerminalVariableFile
