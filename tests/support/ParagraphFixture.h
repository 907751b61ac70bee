#pragma once
// A label with paragraphs on it: a paragraph over a given box in "Liberation Sans", laid out on the
// label's printer (the memory stand-in at the label's resolution unless a test binds a printer).

#include "support/TextFixture.h"
#include "text/TParagraph.h"

class ParagraphFixture : public TextFixture {
protected:
  TParagraph* addParagraph(const TVoraContents& contents, const TLRect& box = TLRect(1000, 1000, 5000, 3000),
                           const QString& face = QStringLiteral("Liberation Sans")) {
    auto* paragraph = new TParagraph(&label, label.IncObjectCount(), box.left, box.top);
    paragraph->Rect = box;
    paragraph->LogFont.SetFaceName(face);
    paragraph->Contents = contents;
    label.AttachObject(paragraph);
    return paragraph;
  }

  // The laid-out lines as text.
  static QStringList Lines(const TParagraph& paragraph) {
    QStringList lines;
    for (int i = 0; i < paragraph.NumberOfLines; ++i)
      lines << paragraph.LineTextW(i);
    return lines;
  }
};
