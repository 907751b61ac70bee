#include "platform/TRichEdit.h"

#include "platform/DeviceCaps.h"
#include "platform/RtfReader.h"
#include "platform/RtfWriter.h"
#include "platform/TDC.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextFragment>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr double kTwipsPerInch = 1440;

QString CharFace(const QTextCharFormat& format) { return format.fontFamilies().toStringList().value(0); }
int TwipsOf(const QTextCharFormat& format) { return static_cast<int>(std::lround(format.fontPointSize() * 20)); }
QColor CharColour(const QTextCharFormat& format) {
  return format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color() : QColor(Qt::black);
}

TRichEdit::CharFormat FormatOf(const QTextCharFormat& f) {
  TRichEdit::CharFormat format;
  format.face = CharFace(f);
  format.twips = TwipsOf(f);
  format.bold = f.fontWeight() >= QFont::Bold;
  format.italic = f.fontItalic();
  format.underline = f.fontUnderline();
  format.colour = CharColour(f);
  return format;
}

// A run of characters of one format, as a document's fragments give them.
struct Span {
  int start;
  QString text;
  QTextCharFormat format;
};

std::vector<Span> SpansOf(const QTextDocument& document) {
  std::vector<Span> spans;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it)
      spans.push_back({it.fragment().position(), it.fragment().text(), it.fragment().charFormat()});
  return spans;
}

// A block's text with the format of each of its fragments, to measure and lay out parts of it alone.
class BlockText {
public:
  BlockText(const QTextBlock& block, const QFont& documentFont) : text_(block.text()), font_(documentFont) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      const int start = fragment.position() - block.position();
      formats_.push_back({start, fragment.length(), fragment.charFormat()});
      metrics_.emplace_back(fragment.charFormat().font().resolve(documentFont));
    }
  }
  const QString& Text() const { return text_; }

  // The width of the characters from..to, a fragment at a time.
  double Advance(int from, int to) const {
    double advance = 0;
    for (std::size_t i = FragmentAt(from); i < formats_.size() && from < to; ++i) {
      const int stop = std::min(formats_[i].start + formats_[i].length, to);
      advance += metrics_[i].horizontalAdvance(text_.mid(from, stop - from));
      from = stop;
    }
    return advance;
  }

  // Where the lines after the first begin when the characters from..to alone are broken anywhere
  // into lines width wide.
  std::vector<int> LineStarts(int from, int to, double width) const {
    QList<QTextLayout::FormatRange> formats;
    for (std::size_t i = FragmentAt(from); i < formats_.size() && formats_[i].start < to; ++i) {
      const int start = std::max(formats_[i].start, from);
      formats.push_back({start - from, std::min(formats_[i].start + formats_[i].length, to) - start, formats_[i].format});
    }
    QTextLayout layout(text_.mid(from, to - from), font_);
    layout.setFormats(formats);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAnywhere);
    layout.setTextOption(option);
    std::vector<int> starts;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(width);
      if (line.textStart() > 0)
        starts.push_back(from + line.textStart());
    }
    layout.endLayout();
    return starts;
  }

private:
  std::size_t FragmentAt(int position) const {
    return std::upper_bound(formats_.begin(), formats_.end(), position,
                            [](int at, const QTextLayout::FormatRange& f) { return at < f.start + f.length; }) -
           formats_.begin();
  }

  QString text_;
  QFont font_;
  std::vector<QTextLayout::FormatRange> formats_;
  std::vector<QFontMetricsF> metrics_;
};

// Qt lays a run without a break opportunity that is wider than the box out again for each of its
// lines, which is quadratic in the run's length. Such a run starts a line of its own and is broken
// anywhere; the run laid out alone gives those lines in linear time. The positions, in the block's
// document, where they begin.
void AddWideRunBreaks(const QTextBlock& block, const QFont& documentFont, double width, std::vector<int>& breaks) {
  const BlockText text(block, documentFont);
  const QTextBlockFormat format = block.blockFormat();
  const double lineWidth = width - format.leftMargin() - format.rightMargin();
  QTextBoundaryFinder lines(QTextBoundaryFinder::Line, text.Text());
  for (int start = 0, end = lines.toNextBoundary(); end > start; start = end, end = lines.toNextBoundary()) {
    int stop = end;
    while (stop > start && text.Text().at(stop - 1).isSpace())
      --stop;
    if (text.Advance(start, stop) > lineWidth)
      for (const int line : text.LineStarts(start, stop, lineWidth))
        breaks.push_back(block.position() + line);
  }
}

// A copy of the document whose fonts are sized in dots of a device of dpi dots per inch, laid out
// width dots wide. Positions in it map back to positions in the document.
class LayoutCopy {
public:
  LayoutCopy(const QTextDocument& document, int dpi, double width) : copy_(document.clone()) {
    copy_->setUndoRedoEnabled(false);
    copy_->setDocumentMargin(0);
    QTextOption option = copy_->defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    copy_->setDefaultTextOption(option);
    SizeFonts(dpi);
    BreakWideRuns(width);
    copy_->setTextWidth(width);
  }

  QTextDocument& Document() { return *copy_; }
  // The position in the document of a position in the copy.
  int Original(int position) const {
    return position - static_cast<int>(std::lower_bound(added_.begin(), added_.end(), position) - added_.begin());
  }

private:
  void SizeFonts(int dpi) {
    // The spans are gathered first: changing a format splits and merges them.
    QTextCursor cursor(copy_.get());
    for (Span& span : SpansOf(*copy_)) {
      QTextCharFormat& format = span.format;
      const double points = format.hasProperty(QTextFormat::FontPointSize) ? format.fontPointSize() : 12.0;
      format.clearProperty(QTextFormat::FontPointSize);
      format.setProperty(QTextFormat::FontPixelSize, std::max(1, static_cast<int>(std::lround(points * dpi / 72.0))));
      cursor.setPosition(span.start);
      cursor.setPosition(span.start + static_cast<int>(span.text.size()), QTextCursor::KeepAnchor);
      cursor.setCharFormat(format);
    }
  }

  // Puts a line separator before each position AddWideRunBreaks gives; a span at a time, from the
  // end, so that the positions still to come stay where they were.
  void BreakWideRuns(double width) {
    std::vector<int> breaks;
    for (QTextBlock block = copy_->begin(); block.isValid(); block = block.next())
      AddWideRunBreaks(block, copy_->defaultFont(), width, breaks);
    if (breaks.empty())
      return;
    const std::vector<Span> spans = SpansOf(*copy_);
    QTextCursor cursor(copy_.get());
    for (auto span = spans.rbegin(); span != spans.rend(); ++span) {
      const int end = span->start + static_cast<int>(span->text.size());
      auto at = std::lower_bound(breaks.begin(), breaks.end(), span->start);
      if (at == breaks.end() || *at >= end)
        continue;
      QString text;
      int from = span->start;
      for (; at != breaks.end() && *at < end; from = *at++)
        text += span->text.mid(from - span->start, *at - from) + QChar(QChar::LineSeparator);
      text += span->text.mid(from - span->start);
      cursor.setPosition(span->start);
      cursor.setPosition(end, QTextCursor::KeepAnchor);
      cursor.insertText(text, span->format);
    }
    // The n-th break stands in the copy n places further on than in the document.
    for (std::size_t n = 0; n < breaks.size(); ++n)
      added_.push_back(breaks[n] + static_cast<int>(n));
  }

  std::unique_ptr<QTextDocument> copy_;
  // The positions in the copy of the line separators it added, ascending.
  std::vector<int> added_;
};

}  // namespace

TRichEdit::TRichEdit() = default;
TRichEdit::~TRichEdit() = default;

bool TRichEdit::LoadRtf(QByteArrayView rtf) {
  const bool whole = RtfReader::Read(rtf, document_);
  ClearSelection();
  return whole;
}

void TRichEdit::LoadText(const QString& text) {
  document_.setPlainText(text);
  QTextCursor cursor(&document_);
  cursor.select(QTextCursor::Document);
  cursor.mergeCharFormat(defaultFormat_);
  cursor.mergeBlockCharFormat(defaultFormat_);
  ClearSelection();
}

QByteArray TRichEdit::SaveRtf() const { return RtfWriter::Write(document_); }

QString TRichEdit::GetText() const { return document_.toPlainText(); }

int TRichEdit::GetTextLength() const { return document_.characterCount() - 1; }

void TRichEdit::SetSelection(int start, int end) {
  const int length = GetTextLength();
  selectionStart_ = std::clamp(start, 0, length);
  selectionEnd_ = end < 0 ? length : std::clamp(end, selectionStart_, length);
}

void TRichEdit::SetSelectionCharFormat(const CharFormat& format) {
  QTextCharFormat change;
  if (format.mask & Face)
    change.setFontFamilies({format.face});
  if (format.mask & Size)
    change.setFontPointSize(format.twips / 20.0);
  if (format.mask & Bold)
    change.setFontWeight(format.bold ? QFont::Bold : QFont::Normal);
  if (format.mask & Italic)
    change.setFontItalic(format.italic);
  if (format.mask & Underline)
    change.setFontUnderline(format.underline);
  if (format.mask & Colour)
    change.setForeground(format.colour);
  if (selectionStart_ == 0 && selectionEnd_ == GetTextLength())
    defaultFormat_.merge(change);
  QTextCursor cursor(&document_);
  cursor.setPosition(selectionStart_);
  cursor.setPosition(selectionEnd_, QTextCursor::KeepAnchor);
  cursor.mergeCharFormat(change);
  // The paragraphs take it too, so that an empty one has the format.
  cursor.mergeBlockCharFormat(change);
}

TRichEdit::CharFormat TRichEdit::GetSelectionCharFormat() const {
  CharFormat result;
  bool first = true;
  for (QTextBlock block = document_.findBlock(selectionStart_); block.isValid() && block.position() <= selectionEnd_;
       block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (fragment.position() + fragment.length() <= selectionStart_ || fragment.position() >= selectionEnd_)
        continue;
      const CharFormat here = FormatOf(fragment.charFormat());
      if (first) {
        result = here;
        result.mask = Face | Size | Bold | Italic | Underline | Colour;
        first = false;
        continue;
      }
      if (here.face != result.face)
        result.mask &= ~Face;
      if (here.twips != result.twips)
        result.mask &= ~Size;
      if (here.bold != result.bold)
        result.mask &= ~Bold;
      if (here.italic != result.italic)
        result.mask &= ~Italic;
      if (here.underline != result.underline)
        result.mask &= ~Underline;
      if (here.colour != result.colour)
        result.mask &= ~Colour;
    }
  if (first) {
    result = FormatOf(document_.begin().charFormat());
    result.mask = Face | Size | Bold | Italic | Underline | Colour;
  }
  return result;
}

int TRichEdit::FormatRange(const Range& range, bool draw) {
  const int total = GetTextLength();
  const int last = range.last < 0 ? total : std::min(range.last, total);
  if (!range.target || last <= range.first)
    return range.first;
  const int dpiX = range.target->GetDeviceCaps(DeviceCaps::LOGPIXELSX);
  const int dpiY = range.target->GetDeviceCaps(DeviceCaps::LOGPIXELSY);
  const TRect box(static_cast<int32_t>(range.rect.left * dpiX / kTwipsPerInch),
                  static_cast<int32_t>(range.rect.top * dpiY / kTwipsPerInch),
                  static_cast<int32_t>(range.rect.right * dpiX / kTwipsPerInch),
                  static_cast<int32_t>(range.rect.bottom * dpiY / kTwipsPerInch));
  LayoutCopy copy(document_, dpiY, std::max(1, box.Width()));
  QTextDocument* layout = &copy.Document();
  QAbstractTextDocumentLayout* documentLayout = layout->documentLayout();
  // The lines that end within the box's height fit; the first that does not ends the range.
  int fitting = last;
  double fittingBottom = 0;
  for (QTextBlock block = layout->begin(); block.isValid() && fitting == last; block = block.next()) {
    const double top = documentLayout->blockBoundingRect(block).top();
    const QTextLayout* lines = block.layout();
    for (int i = 0; i < lines->lineCount(); ++i) {
      const QTextLine line = lines->lineAt(i);
      const int start = copy.Original(block.position() + line.textStart());
      if (start >= last)
        break;
      const double bottom = top + line.y() + line.height();
      if (bottom > box.Height() + 0.5) {
        fitting = std::max(range.first, start);
        break;
      }
      fittingBottom = bottom;
    }
  }
  if (draw && fittingBottom > 0)
    range.target->RenderInto(box, [&](QPainter& painter, const QRectF& target) {
      painter.translate(target.topLeft());
      QAbstractTextDocumentLayout::PaintContext context;
      context.clip = QRectF(0, 0, box.Width(), std::ceil(fittingBottom));
      painter.setClipRect(context.clip, Qt::IntersectClip);
      context.palette.setColor(QPalette::Text, Qt::black);
      documentLayout->draw(&painter, context);
    });
  return fitting;
}
