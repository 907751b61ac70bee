#pragma once
// The side files an export writes beside its job file, which the terminal downloader and the
// handheld terminal read: the label's variables (and functions) in the text form (".lvr", section
// "GENERAL" of type "varonly") or in XML (".lvx"). docs/export-files.md describes them. Each file
// is made in memory, written whole under a temporary name and then renamed over an older one; a
// writer's failure leaves no file. The program names these files, not the user: a link, a pipe or
// another account's file at the name is refused (SideFile), and the writers throw TIOError.

#include <QString>

class TLabel;

namespace ExportSideFiles {

// The text form of the label's variables, and of its functions when asked.
void WriteTextForm(TLabel& label, const QString& path, bool withFunctions);
// The XML form of the label's variables and functions, naming jobFile (a bare file name) as the
// data of the export.
void WriteXml(TLabel& label, const QString& path, const QString& jobFile);

} // namespace ExportSideFiles
