/*
 * Fills a shared transfer record with a label's file facts, summary texts and revision list, and
 * writes the edited summary back when the dialog is accepted. SetupWindow has to run first: it
 * loads the record and the revision number behind each list line, then selects the first line.
 * RevisionSelected uses those numbers to find an entry again in the label's history and split it
 * into kind and comment. CanClose takes the summary from the same record, so the window must have
 * stored its edits there before.
 */
#include "dialogs/PropertiesDialog.h"

#include "core/ResourceModule.h"
#include "label/TLabel.h"
#include "label/TLabelSettings.h"

#include <QFileInfo>

PropertiesDialogXfer PropertiesDialogData;

namespace {

constexpr quint64 kKilo = 1024;
constexpr quint64 kMega = kKilo * 1024;
constexpr quint64 kGiga = kMega * 1024;
const QString kBytes = QStringLiteral(" bytes");
const QString kTextExtension = QStringLiteral("lbt");

// Works from the right, so an inserted separator does not shift a position still to come. 1234567
// gets one at 4 and then at 1, giving 1,234,567 where the separator is a comma; three digits or
// fewer stay as they are.
QString Grouped(quint64 value, const QLocale& locale) {
  QString digits = QString::number(value);
  for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
    digits.insert(at, locale.groupSeparator());
  return digits;
}

// The fields of a revision entry: comma-separated, '"' quotes, a doubled quote inside is one.
QStringList RevisionFields(const QByteArray& entry) {
  // Starting with one empty field keeps back() valid, and an empty entry gives one empty field.
  QStringList fields(1);
  bool quoted = false;
  const QString text = QString::fromLocal8Bit(entry);
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == QLatin1Char('"')) {
      // A doubled quote stands for one only inside quotes, and ++i skips the second. Outside, the
      // pair opens and closes a quoted part that adds nothing.
      if (quoted && i + 1 < text.size() && text[i + 1] == QLatin1Char('"'))
        fields.back() += text[++i];
      else
        quoted = !quoted;
    } else if (c == QLatin1Char(',') && !quoted) {
      fields << QString();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

// Numbers count from 1; a field the entry lacks reads as empty, which toInt turns into 0.
QString Field(const QStringList& fields, int number) { return number <= fields.size() ? fields[number - 1] : QString(); }

// The order has to match PropertiesDialogXfer::Summary, as both are walked with the same index,
// which is not checked here.
TVoraContents* SummaryField(TLabelSettings& s, int index) {
  TVoraContents* fields[] = {&s.SummaryTitle,    &s.SummarySubject,  &s.SummaryAuthor,  &s.SummaryCategory,
                             &s.SummaryKeywords, &s.SummaryComments, &s.SummaryRevision};
  return fields[index];
}

}  // namespace

const std::vector<PropertiesDialog::PageEntry>& PropertiesDialog::PageTable() {
  static const std::vector<PageEntry> table = {{0, "IDSEC_PROPERTIES_GENERAL", 9126, 0},
                                               {1, "IDSEC_PROPERTIES_SUMMARY", 9127, 0},
                                               {2, "IDSEC_PROPERTIES_PREVIEW", 9129, 0},
                                               {3, "IDSEC_PROPERTIES_FILEINFO", 9130, 1}};
  return table;
}

QString PropertiesDialog::SizeText(quint64 bytes, const QLocale& locale) {
  const QString count = Grouped(bytes, locale) + kBytes;
  if (bytes < kKilo)
    return count + QStringLiteral(" (") + count + QLatin1Char(')');
  const auto [divisor, unit] = bytes < kMega   ? std::pair{kKilo, QStringLiteral(" KB")}
                               : bytes < kGiga ? std::pair{kMega, QStringLiteral(" MB")}
                                               : std::pair{kGiga, QStringLiteral(" GB")};
  // Cut off, not rounded: 1536 bytes leave 512 over, and 512 * 100 / 1024 is 50, so 1.50 KB; 2048
  // leaves nothing and shows as 2 KB.
  const quint64 hundredths = bytes % divisor * 100 / divisor;
  QString size = Grouped(bytes / divisor, locale);
  if (hundredths != 0)
    size += locale.decimalPoint() + QString::asprintf("%02d", int(hundredths));
  return size + unit + QStringLiteral(" (") + count + QLatin1Char(')');
}

QString PropertiesDialog::TimeText(const QDateTime& time, const QLocale& locale) {
  if (!time.isValid())
    return {};
  const QDateTime local = time.toLocalTime();
  return locale.toString(local.date(), QLocale::LongFormat) + QStringLiteral(", ") +
         locale.toString(local.time(), QLocale::ShortFormat);
}

PropertiesDialog::FileFacts PropertiesDialog::ReadFileFacts(const QString& path, const QLocale& locale) {
  FileFacts facts;
  if (path.isEmpty())
    return facts;
  const QFileInfo file(path);
  facts.Name = file.fileName();
  facts.Folder = file.absolutePath();
  facts.Type = file.suffix().compare(kTextExtension, Qt::CaseInsensitive) == 0 ? QStringLiteral("Corvane (text)")
                                                                                : QStringLiteral("Corvane");
  // A missing file or a folder keeps its name, folder and type, but size and times stay empty.
  if (file.isFile() && file.isReadable()) {
    facts.Size = SizeText(quint64(file.size()), locale);
    facts.Created = TimeText(file.birthTime(), locale);
    facts.Modified = TimeText(file.lastModified(), locale);
    facts.Accessed = TimeText(file.lastRead(), locale);
  }
  facts.bReadOnly = file.exists() && !file.isWritable();
  facts.bHidden = facts.Name.startsWith(QLatin1Char('.'));
  return facts;
}

void PropertiesDialog::SetupWindow() {
  Facts = ReadFileFacts(Label.GetDocPath());
  TLabelSettings& s = Label.GetSettings();
  PropertiesDialogXfer& x = PropertiesDialogData;
  for (int i = 0; i < int(x.Summary.size()); ++i)
    x.Summary[i] = SummaryField(s, i)->GetWide().left(kSummaryLength);
  x.ProgramVersion = QString::fromLocal8Bit(s.ProgramVersion.left(kVersionLength));
  x.FormatVersion = QString::fromLocal8Bit(s.LabelLevelVersion.left(kVersionLength));
  x.FileInfo = QString::fromLocal8Bit(s.NewerFeaturesText.left(kFileInfoLength));
  x.Revisions.clear();
  RevisionNumbers.clear();
  // Walked backwards so that the entry stored last heads the list.
  for (auto entry = s.RevisionHistory.rbegin(); entry != s.RevisionHistory.rend(); ++entry) {
    if (entry->isEmpty())
      continue;
    const QStringList fields = RevisionFields(*entry);
    x.Revisions << Field(fields, 1) + QLatin1Char('\t') + Field(fields, 3) + QLatin1Char('\t') + Field(fields, 4);
    // Pushed together with the list line, so both share an index; an unreadable number becomes 0,
    // which RevisionSelected turns down.
    RevisionNumbers.push_back(Field(fields, 1).toInt());
  }
  RevisionSelected(x.Revisions.isEmpty() ? -1 : 0);
}

void PropertiesDialog::RevisionSelected(int line) {
  PropertiesDialogXfer& x = PropertiesDialogData;
  x.SelectedRevision = line;
  x.RevisionKind.clear();
  x.RevisionComment.clear();
  if (line < 0 || line >= int(RevisionNumbers.size()))
    return;
  const int number = RevisionNumbers[line];
  const std::vector<QByteArray>& history = Label.GetSettings().RevisionHistory;
  if (number < 1 || number > int(history.size()))
    return;
  const QStringList fields = RevisionFields(history[number - 1]);
  const int kind = Field(fields, 2).toInt();
  // Kinds 1 to 3 give the texts 9079 to 9081; a missing or unreadable kind is 0 and shows as
  // question marks.
  x.RevisionKind = kind >= 1 && kind <= 3 ? ResourceText(kFirstRevisionKindText + kind - 1) : QStringLiteral("???");
  x.RevisionComment = Field(fields, 5);
}

bool PropertiesDialog::CanClose() {
  TLabelSettings& s = Label.GetSettings();
  const PropertiesDialogXfer& x = PropertiesDialogData;
  for (int i = 0; i < int(x.Summary.size()); ++i)
    *SummaryField(s, i) = TVoraContents(x.Summary[i].left(kSummaryLength));
  // Indexes 0, 5 and 2 are title, comments and author in the record's order.
  s.Title = x.Summary[0].left(kSummaryLength).toLocal8Bit();
  s.Description = x.Summary[5].left(kSummaryLength).toLocal8Bit();
  s.Author = x.Summary[2].left(kSummaryLength).toLocal8Bit();
  return true;
}
