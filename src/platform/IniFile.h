#pragma once
// An INI file with the semantics of the Windows profile functions (GetPrivateProfileString and
// friends): sections and keys are compared without regard to case, the first matching section and
// the first matching key win, blanks around keys and values are trimmed, a value between matching
// quotes loses them, and everything else of a value (commas, backslashes, semicolons) is kept as it
// is. Text is narrow: the bytes of the file, in whatever code page the file uses.
//
// Changes are made in memory and written by save(), which writes a temporary file and renames it
// into place. Lines that are not touched keep their text and their own line end (CRLF, LF or CR).

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

class IniFile {
public:
  // Files larger than this are treated as unreadable.
  static constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;

  IniFile() = default;
  // Reads the file; a missing, unreadable or oversized file gives an empty one (isRead() false).
  explicit IniFile(const QString& path);
  // Parses INI text held in memory (without a leading UTF-8 byte-order mark); save() needs a path
  // given by saveAs().
  static IniFile fromText(QByteArrayView text);

  // The whole content of a file without a leading UTF-8 byte-order mark, or nothing when it cannot
  // be read or exceeds kMaxFileSize.
  static std::optional<QByteArray> readFileText(const QString& path);

  const QString& path() const { return path_; }
  bool isRead() const { return read_; }

  // GetPrivateProfileString: the value, or nothing when the section or key is missing.
  std::optional<QByteArray> find(QByteArrayView section, QByteArrayView key) const;
  QByteArray value(QByteArrayView section, QByteArrayView key, QByteArrayView defaultValue = {}) const;

  bool hasSection(QByteArrayView section) const;
  // GetPrivateProfileSection: the section's lines other than blank and comment lines, trimmed.
  QList<QByteArray> sectionLines(QByteArrayView section) const;
  // The keys of a section in file order (each one once, as first spelt).
  QList<QByteArray> keys(QByteArrayView section) const;
  // The value find() gives for each key of a section, by the key in lower case: one pass over a
  // long section, where finding its keys one by one would walk it once for each.
  QHash<QByteArray, QByteArray> sectionValues(QByteArrayView section) const;
  // The section names in file order (each one once, as first spelt).
  QList<QByteArray> sections() const;

  // WritePrivateProfileString. Names and values that would change the file's structure (line
  // breaks anywhere, "=" in a key, "]" in a section, a key starting with "[" or ";") are refused.
  bool setValue(QByteArrayView section, QByteArrayView key, QByteArrayView value);
  bool removeKey(QByteArrayView section, QByteArrayView key);
  bool removeSection(QByteArrayView section);

  // The text as it would be written.
  QByteArray toText() const;
  bool save() const;
  bool saveAs(const QString& path);

  // One change written to the file at once, as WritePrivateProfileString does.
  static bool writeValue(const QString& path, QByteArrayView section, QByteArrayView key,
                         QByteArrayView value);

private:
  struct Line {
    QByteArray text;
    QByteArray end;  // "\r\n", "\n", "\r" or empty for a last line without one
  };
  struct Entry {
    QByteArrayView key;
    std::optional<QByteArrayView> value;  // none for a line without "="
  };

  void parse(QByteArrayView text);
  QByteArray newLineEnd() const;
  void insertLine(qsizetype at, QByteArray text);

  static std::optional<QByteArrayView> sectionName(QByteArrayView line);
  static bool isComment(QByteArrayView line);
  static Entry entry(QByteArrayView line);

  // The header line of the first section of the name, or -1; through the index of sections.
  qsizetype findSection(QByteArrayView section) const;
  static QByteArray sectionKey(QByteArrayView name);
  const QHash<QByteArray, qsizetype>& sectionIndex() const;
  // Every change of the lines goes through here: it drops the index.
  QList<Line>& changedLines();
  // The index after the last line of the section whose header is at header.
  qsizetype sectionEnd(qsizetype header) const;
  qsizetype findKey(qsizetype header, QByteArrayView key) const;

  QList<Line> lines_;
  // The header line of the first section of each name, by its name in lower case; built when
  // first needed, so that looking up every section of a large file is not quadratic.
  mutable std::optional<QHash<QByteArray, qsizetype>> sectionIndex_;
  QString path_;
  bool read_ = false;
};
