#pragma once
// The text type of every label value: narrow text (bytes in the program's ANSI code page)
// or wide text. It reports which one it holds and gives both views.

#include <QByteArray>
#include <QString>

class TVoraContents {
public:
  TVoraContents() = default;
  TVoraContents(const char* narrow) : narrow_(narrow) {}
  TVoraContents(const QByteArray& narrow) : narrow_(narrow) {}
  TVoraContents(const QString& wide) : wide_(wide), isWide_(true) {}

  bool IsWide() const { return isWide_; }
  bool IsEmpty() const { return Length() == 0; }
  // Characters for wide text, bytes for narrow text.
  int Length() const;

  // The narrow view: wide text converted to the ANSI code page (unmappable characters become '?').
  QByteArray GetNarrow() const;
  // The wide view: narrow text converted from the ANSI code page.
  QString GetWide() const;

  // At most n characters from the start, or from pos; the same width as this text.
  TVoraContents Left(int n) const { return Mid(0, n); }
  TVoraContents Mid(int pos, int n) const;

  void SetNarrow(const QByteArray& narrow);
  void SetWide(const QString& wide);
  void Clear();

  // Compares by the wide views; the result is <0, 0 or >0.
  int Compare(const TVoraContents& other, Qt::CaseSensitivity cs = Qt::CaseSensitive) const;
  bool operator==(const TVoraContents& other) const { return Compare(other) == 0; }

  // Appending wide text to narrow text makes the whole text wide.
  TVoraContents& Append(const TVoraContents& other);
  TVoraContents& operator+=(const TVoraContents& other) { return Append(other); }
  friend TVoraContents operator+(TVoraContents a, const TVoraContents& b) { return a.Append(b); }

private:
  QByteArray narrow_;
  QString wide_;
  bool isWide_ = false;
};
