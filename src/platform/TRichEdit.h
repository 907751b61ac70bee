#pragma once
// A rich-edit control without a window: a QTextDocument that reads and writes RTF (RtfReader,
// RtfWriter) and plain text, keeps a selection, changes the character format of the selection,
// tells whether a format is the same throughout it, and measures and draws a range of characters
// into a rectangle of a target device (the format range of the Windows control).
//
// Positions count characters as the control does: every paragraph break is one character. The
// layout is made at the target's resolution with the fonts sized in its dots, so that what fits
// on the printer is measured on the printer and not on the screen.

#include "platform/Geometry.h"

#include <QColor>
#include <QSize>
#include <QString>
#include <QTextCharFormat>
#include <QTextDocument>

class TDC;

class TRichEdit {
public:
  // Which members of a CharFormat to take.
  enum CharFormatMask : unsigned {
    Face = 1,
    Size = 2,
    Bold = 4,
    Italic = 8,
    Underline = 16,
    Colour = 32,
  };
  struct CharFormat {
    unsigned mask = 0;
    QString face;
    int twips = 200;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor colour = Qt::black;
  };
  // A range to measure or draw: characters [first, last) into rect (twips) of the target device.
  struct Range {
    TDC* target = nullptr;
    TRect rect;
    int first = 0;
    int last = -1;
  };

  TRichEdit();
  virtual ~TRichEdit();
  TRichEdit(const TRichEdit&) = delete;
  TRichEdit& operator=(const TRichEdit&) = delete;

  // Replaces the contents; false when the RTF was damaged (what was sound is loaded).
  bool LoadRtf(QByteArrayView rtf);
  // Plain text in the default character format.
  void LoadText(const QString& text);
  QByteArray SaveRtf() const;
  QString GetText() const;
  // The number of characters, paragraph breaks included.
  int GetTextLength() const;

  void SetSelection(int start, int end);
  void SelectAll() { SetSelection(0, -1); }
  void ClearSelection() { SetSelection(0, 0); }
  // The members of format given by its mask, for every character of the selection.
  void SetSelectionCharFormat(const CharFormat& format);
  // The members that are the same throughout the selection, with the values of its first character.
  CharFormat GetSelectionCharFormat() const;

  // The size of the control's client area in device units; its width is the layout width.
  void SetClientSize(QSize size) { clientSize_ = size; }
  QSize GetClientSize() const { return clientSize_; }

  // Lays out the range in the rectangle and draws it when draw is set; the index of the first
  // character that did not fit (the range's end when all did).
  int FormatRange(const Range& range, bool draw);

  QTextDocument& Document() { return document_; }
  const QTextDocument& Document() const { return document_; }

private:
  QTextDocument document_;
  // What a change of the whole text set: plain text loaded later takes it, as the control's
  // default character format.
  QTextCharFormat defaultFormat_;
  int selectionStart_ = 0;
  int selectionEnd_ = 0;
  QSize clientSize_;
};
