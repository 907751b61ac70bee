#pragma once
// The common library's glyph button: a small flat button that shows a picture and takes no part
// in the tab order; its id is its object name.

#include <QToolButton>

class TGlyphButtonXP : public QToolButton {
  Q_OBJECT
public:
  TGlyphButtonXP(QWidget* parent, int id);
  void SetGlyph(const QPixmap& glyph);
  int GetId() const { return objectName().toInt(); }
};
