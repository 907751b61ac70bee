/*
 * Sets up a flat tool button without keyboard focus and fits its icon size to the picture.
 */
#include "outside/common/ui/TGlyphButtonXP.h"

TGlyphButtonXP::TGlyphButtonXP(QWidget* parent, int id) : QToolButton(parent) {
  setObjectName(QString::number(id));
  setFocusPolicy(Qt::NoFocus);
  setAutoRaise(true);
}

void TGlyphButtonXP::SetGlyph(const QPixmap& glyph) {
  setIcon(QIcon(glyph));
  setIconSize(glyph.size());
}
