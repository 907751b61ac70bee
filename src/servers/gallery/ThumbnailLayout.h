#pragma once
// The geometry of the gallery's thumbnails and preview, in pixels. Each picture gets a cell of 50 by
// 50 at a pitch of 55, starting 5 from the left and top of the thumbnail area; inside its cell the
// picture's panel keeps the picture's proportions and is centred. A picture with no width or no
// height has no panel; a very thin one gets a panel one pixel thick. All halves are taken toward zero.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace ThumbnailLayout {

inline constexpr int kCell = 50;
inline constexpr int kPitch = 55;
inline constexpr int kMargin = 5;
inline constexpr int kScrollBarRoom = 20;

// The panel of a picture; an empty size for a picture of zero width or height.
QSize PanelSize(const QSize& picture);
// The panel's place in its cell.
QPoint PanelOffset(const QSize& panel);
// The width the cells may use in an area of this size holding count pictures: less the room of a
// vertical scroll bar when the cells that fit whole are fewer than the pictures.
int UsableWidth(const QSize& area, int count);
// The top-left corners of count cells, row by row, in a usable width.
QList<QPoint> CellOrigins(int count, int usableWidth);
// The preview's place in its panel's client area: fitted inside (client less 5), proportions kept.
QRect PreviewRect(const QSize& client, const QSize& picture);

}  // namespace ThumbnailLayout
