/*
 * Turns a text document into one RTF string in two passes. The first walks the blocks and
 * fragments and gathers the distinct faces and colours; the second writes both tables and then the
 * runs, which refer to table entries by position. Both passes derive face and colour through the
 * same helpers, so a lookup in the second finds its entry. Text is escaped to plain ASCII on the
 * way.
 */
#include "platform/RtfWriter.h"

#include "platform/RtfReader.h"

#include <QColor>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <cmath>

namespace {

QString FaceOf(const QTextCharFormat& format, const QTextDocument& document) {
  const QStringList families = format.fontFamilies().toStringList();
  if (!families.isEmpty() && !families.first().isEmpty())
    return families.first();
  return document.defaultFont().family();
}

int HalfPointsOf(const QTextCharFormat& format, const QTextDocument& document) {
  const double points = format.hasProperty(QTextFormat::FontPointSize) ? format.fontPointSize()
                                                                        : document.defaultFont().pointSizeF();
  // RTF counts sizes in half-points: 9.75 points give 19.5, rounded to \fs20. The lower bound
  // keeps the number positive.
  return std::max(1, static_cast<int>(std::lround(points * 2)));
}

// The colour of a run; black for one without its own.
QColor ColourOf(const QTextCharFormat& format) {
  return format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color() : QColor(Qt::black);
}

QByteArray AlignmentWord(Qt::Alignment alignment) {
  if (alignment & Qt::AlignRight)
    return "\\qr";
  if (alignment & Qt::AlignHCenter)
    return "\\qc";
  if (alignment & Qt::AlignJustify)
    return "\\qj";
  return "\\ql";
}

// Characters outside printable ASCII, and the three RTF specials, are escaped.
void AppendText(QByteArray& out, const QString& text) {
  for (QChar c : text) {
    const char16_t u = c.unicode();
    if (u == '\\' || u == '{' || u == '}') {
      out += '\\';
      out += static_cast<char>(u);
    } else if (u == QChar::LineSeparator) {
      out += "\\line ";
    } else if (u == '\t') {
      out += "\\tab ";
    } else if (u >= 0x20 && u < 0x7F) {
      out += static_cast<char>(u);
    } else {
      out += "\\u" + QByteArray::number(static_cast<int16_t>(u)) + '?';
    }
  }
}

class Writer {
public:
  // Only a reference is kept, so the document must outlive the writer and stay unchanged until
  // Write() is done.
  explicit Writer(const QTextDocument& document) : document_(document) { collectTables(); }

  QByteArray Write() {
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl";
    for (int i = 0; i < faces_.size(); ++i) {
      out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 ";
      AppendText(out, faces_[i]);
      out += ";}";
    }
    // The empty first entry is colour 0, the automatic colour, so the gathered colours count from
    // 1 and appendRun adds 1 to the index.
    out += "}{\\colortbl;";
    for (const QColor& colour : colours_)
      out += "\\red" + QByteArray::number(colour.red()) + "\\green" + QByteArray::number(colour.green()) +
             "\\blue" + QByteArray::number(colour.blue()) + ';';
    out += "}\n";
    // Carried across paragraphs, because a marked span may run over several blocks.
    bool marked = false;
    for (QTextBlock block = document_.begin(); block.isValid(); block = block.next()) {
      out += "\\pard" + AlignmentWord(block.blockFormat().alignment());
      bool empty = true;
      for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid())
          continue;
        appendRun(out, fragment.charFormat(), marked);
        AppendText(out, fragment.text());
        empty = false;
      }
      // An empty paragraph keeps its size.
      if (empty)
        appendRun(out, block.charFormat(), marked);
      // \par stands between paragraphs; one after the last block would begin a further paragraph.
      if (block.next().isValid())
        out += "\\par\n";
    }
    if (marked)
      out += "\\fl0";
    out += "}";
    return out;
  }

private:
  void collectTables() {
    for (QTextBlock block = document_.begin(); block.isValid(); block = block.next()) {
      // The block's own format is noted too, since Write() uses it for a paragraph without
      // fragments.
      note(block.charFormat());
      for (auto it = block.begin(); !it.atEnd(); ++it)
        if (it.fragment().isValid())
          note(it.fragment().charFormat());
    }
  }
  void note(const QTextCharFormat& format) {
    const QString face = FaceOf(format, document_);
    if (!faces_.contains(face))
      faces_ << face;
    const QColor colour = ColourOf(format);
    if (!colours_.contains(colour))
      colours_ << colour;
  }

  void appendRun(QByteArray& out, const QTextCharFormat& format, bool& marked) const {
    const bool inSpan = format.boolProperty(RtfProperty::MarkedSpan);
    if (inSpan != marked)
      out += inSpan ? "\\fl" : "\\fl0";
    marked = inSpan;
    out += "\\fs" + QByteArray::number(HalfPointsOf(format, document_));
    out += "\\f" + QByteArray::number(faces_.indexOf(FaceOf(format, document_)));
    // Runs are not wrapped in groups, so each property is also switched off explicitly; otherwise
    // bold would carry over into the next run.
    out += format.fontWeight() >= QFont::Bold ? "\\b" : "\\b0";
    out += format.fontItalic() ? "\\i" : "\\i0";
    out += format.fontUnderline() ? "\\ul" : "\\ulnone";
    out += "\\cf" + QByteArray::number(colours_.indexOf(ColourOf(format)) + 1);
    // This blank ends the last control word and is not text; without it a run starting with "5"
    // after \cf1 would read as \cf15.
    out += ' ';
  }

  const QTextDocument& document_;
  QStringList faces_;
  QList<QColor> colours_;
};

}  // namespace

QByteArray RtfWriter::Write(const QTextDocument& document) { return Writer(document).Write(); }
