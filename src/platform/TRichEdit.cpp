#include "platform/TRichEdit.h"

#include "platform/DeviceCaps.h"
#include "platform/RtfReader.h"
#include "platform/RtfWriter.h"
#include "platform/TDC.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFragment>
#include <QTextLayout>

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

// A copy of the document whose fonts are sized in dots of a device of dpi dots per inch.
std::unique_ptr<QTextDocument> LayoutCopy(const QTextDocument& document, int dpi, double width) {
  std::unique_ptr<QTextDocument> copy(document.clone());
  copy->setDocumentMargin(0);
  QTextOption option = copy->defaultTextOption();
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  copy->setDefaultTextOption(option);
  // The fragments are gathered first: changing a format splits and merges them.
  struct Sized {
    int start, length;
    QTextCharFormat format;
  };
  std::vector<Sized> fragments;
  for (QTextBlock block = copy->begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it)
      fragments.push_back({it.fragment().position(), it.fragment().length(), it.fragment().charFormat()});
  QTextCursor cursor(copy.get());
  for (Sized& fragment : fragments) {
    QTextCharFormat& format = fragment.format;
    const double points = format.hasProperty(QTextFormat::FontPointSize) ? format.fontPointSize() : 12.0;
    format.clearProperty(QTextFormat::FontPointSize);
    format.setProperty(QTextFormat::FontPixelSize, std::max(1, static_cast<int>(std::lround(points * dpi / 72.0))));
    cursor.setPosition(fragment.start);
    cursor.setPosition(fragment.start + fragment.length, QTextCursor::KeepAnchor);
    cursor.setCharFormat(format);
  }
  copy->setTextWidth(width);
  return copy;
}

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
  const std::unique_ptr<QTextDocument> layout = LayoutCopy(document_, dpiY, std::max(1, box.Width()));
  QAbstractTextDocumentLayout* documentLayout = layout->documentLayout();
  // The lines that end within the box's height fit; the first that does not ends the range.
  int fitting = last;
  double fittingBottom = 0;
  for (QTextBlock block = layout->begin(); block.isValid() && fitting == last; block = block.next()) {
    const double top = documentLayout->blockBoundingRect(block).top();
    const QTextLayout* lines = block.layout();
    for (int i = 0; i < lines->lineCount(); ++i) {
      const QTextLine line = lines->lineAt(i);
      const int start = block.position() + line.textStart();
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
