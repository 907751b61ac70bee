#pragma once
// The state of one run of the text-file wizard: the data file and its schema file, the file's lines
// as read with the chosen encoding, how they are split (delimited by a separator with a text
// qualifier, or in fixed columns), where the data start, and the fields being described. Every page
// of the wizard works on it; the schema file is read into it before the run and written from it
// after Finish (SchemaFile.h).

#include <QString>
#include <QStringList>

#include <vector>

// The encodings, in the order of the file-type page's list and as kept in the state.
enum class WizardEncoding : quint8 { Automatic = 0, Ascii = 1, Utf8 = 2, Utf16 = 3 };

struct TDataField {
  int position = 0;  // fixed width: the 0-based column; delimited: the column's start in the preview
  int length = 0;    // characters
  QString name;
  quint8 skip = 0;   // 1: the column is not imported

  bool operator==(const TDataField&) const = default;
};

struct TMorvaneProps {
  static constexpr int kNotChosen = -1;

  QString dataFile;
  QString schemaFile;
  QString section;
  QStringList lines;
  QStringList previewLines;
  WizardEncoding encoding = WizardEncoding::Automatic;
  QChar separator = QLatin1Char('\t');
  QChar qualifier = QLatin1Char('"');  // the null character: none
  int startRow = 1;                    // 1-based first data row; kNotChosen before the data-type page
  int schemaStartRow = 1;              // the start row the schema file gave
  int longestLine = 0;
  std::vector<TDataField> fields;
  std::vector<int> widths;             // delimited: per column, the longest text + 1
  bool detectionDone = false;
  bool delimited = false;
  bool useHeaderRow = false;
  QStringList items;                   // one line as split in item mode

  // A delimited column (column >= 1) gets a field of its own the first time and its width raised to
  // length + 1; otherwise a field at a position not yet taken is added and the list kept sorted.
  void AddField(int position, int length, const QString& name, int column, quint8 skip);
  // Removes the first field at the position, if any.
  void DeleteFieldAt(int position);
  // Clears the fields with their widths.
  void ClearFields();
  // Frees the lines, the preview lines, the fields and the item list.
  void FreeWizardLists();
  // The start row to store and report: the one chosen, else the schema's.
  int EffectiveStartRow() const { return startRow >= 1 ? startRow : schemaStartRow; }
};
