#pragma once
// PropertiesDialog: the properties of a label: facts about its file (name, type, folder, size,
// times, attributes), the document summary the user edits, the revision history and the label's
// file-format information. The summary goes back into the label on OK (title, comments and author
// also become the settings' title, description and author); Cancel changes nothing. Everything
// else is shown only. The texts move through the one PropertiesDialogData. Its window is
// PropertiesDialogWindow (dialogs/ui), a multi-page dialog whose pages the page table names.
//
// Our file facts: read-only is the lack of write access, hidden a name starting with "."; archive
// and system stay clear; the creation time is the file system's birth time, or empty.

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

class TLabel;

struct PropertiesDialogXfer {
  // Title, subject, author, category, keywords, comments, revision number.
  std::array<QString, 7> Summary;
  QStringList Revisions;
  int SelectedRevision = -1;
  QString RevisionKind, RevisionComment;
  QString ProgramVersion, FormatVersion, FileInfo;
  bool bReadOnlyLabel = false, bPasswordLocked = false;
};

extern PropertiesDialogXfer PropertiesDialogData;

class PropertiesDialog {
public:
  static constexpr int kTemplate = 97;
  // The longest summary text, and the file-information texts' bounds.
  static constexpr int kSummaryLength = 254;
  static constexpr int kVersionLength = 31;
  static constexpr int kFileInfoLength = 2047;
  // The kinds of a revision entry (1 to 3).
  static constexpr int kFirstRevisionKindText = 9079;
  static constexpr int kCaptionText = 96660;
  // The preference "DialogModes" bit that shows the advanced pages.
  static constexpr int kAdvancedModeBit = 2;

  struct PageEntry {
    int index;
    const char* section;
    int helpId;
    int flag;  // 1: shown in the advanced mode only
  };
  static const std::vector<PageEntry>& PageTable();

  struct FileFacts {
    QString Name, Type, Folder, Size, Created, Modified, Accessed;
    bool bReadOnly = false, bHidden = false, bArchive = false, bSystem = false;
  };

  explicit PropertiesDialog(TLabel& label) : Label(label) {}

  void SetupWindow();
  // OK: the record goes into the label.
  bool CanClose();
  // A line of the revision list was selected (-1 for none).
  void RevisionSelected(int line);

  const FileFacts& GetFileFacts() const { return Facts; }

  // The file's facts; all empty without a path. The locale gives the separators and formats.
  static FileFacts ReadFileFacts(const QString& path, const QLocale& locale = QLocale::system());
  // "short size (byte count bytes)", as 1.50 KB (1,536 bytes).
  static QString SizeText(quint64 bytes, const QLocale& locale = QLocale::system());
  static QString TimeText(const QDateTime& time, const QLocale& locale = QLocale::system());

private:
  TLabel& Label;
  FileFacts Facts;
  // The revision number behind each line of the list.
  std::vector<int> RevisionNumbers;
};
