/*
 * Shows the product's version, legal texts and web address in a fixed-size picture and reacts to
 * clicks on it. The dialog fills the picture's texts in its constructor; painting then lays them
 * out and stores the address's rectangle. A left click is compared with that rectangle and becomes
 * either linkClicked, which opens the browser, or clicked, which accepts the dialog.
 */
#include "dialogs/voraAboutDlg.h"

#include "core/AboutVersion.h"
#include "core/ProjectRCVersion.h"
#include "core/ResourceModule.h"
#include "platform/GdiObjects.h"
#include "platform/ui/TWidgetDC.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QUrl>

#include <cstring>

namespace {

constexpr int kWidth = 500;
constexpr int kHeight = 400;
constexpr int kLeftMargin = 116;
constexpr int kLineStep = 18;

TFont aboutFont(int height, bool underline) {
  LOGFONT font;
  // The minus sign makes GDI match the character height, leaving internal leading out.
  font.lfHeight = -height;
  font.lfUnderline = underline;
  std::strncpy(font.lfFaceName, "Arial", sizeof font.lfFaceName - 1);
  return TFont(font);
}

bool contains(const TRect& r, const QPoint& p) {
  // Half-open test: a point at x = right or y = bottom is already outside.
  return p.x() >= r.left && p.x() < r.right && p.y() >= r.top && p.y() < r.bottom;
}

}  // namespace

TAboutBitmap::TAboutBitmap(QWidget* parent) : QWidget(parent) {
  // Needed for move events while no button is pressed, which the hand cursor over the address
  // depends on.
  setMouseTracking(true);
  setFixedSize(kWidth, kHeight);
}

void TAboutBitmap::SetVersion(const QString& name, const QString& version) {
  sName = name;
  sVersion = version;
}

void TAboutBitmap::paintEvent(QPaintEvent*) {
  TWidgetDC dc(*this);
  dc.FillRect(TRect(0, 0, width(), height()), TBrush(TColor(232, 238, 247)));
  dc.SetBkMode(Gdi::TRANSPARENT);
  dc.SetTextColor(TColor::Black);
  int y = height() - 20 - kLineStep;
  // Draws one row, moves y up for the next and returns the area covered. The extent is taken while
  // the row's font is still selected, as another font would give a wrong area.
  const auto line = [&](const QString& text, const TFont& font, TColor color) {
    dc.SelectObject(font);
    dc.SetTextColor(color);
    dc.TextOut(TPoint(kLeftMargin, y), text);
    const TSize extent = dc.GetTextExtent(text);
    const TRect drawn(kLeftMargin, y, kLeftMargin + extent.cx, y + extent.cy);
    y -= kLineStep;
    return drawn;
  };
  // The bottom row, at y = 362 for height 400; the rows that follow are placed above it, and empty
  // texts leave no gap.
  urlRect = line(QString::fromLatin1(voraAboutDlg::kWebAddress), aboutFont(12, true), TColor(0, 128, 255));
  for (const QString* text : {&sRights, &sCopyright})
    if (!text->isEmpty())
      line(*text, aboutFont(12, false), TColor::Black);
  y -= kLineStep / 4;
  line(sName + " " + sVersion, aboutFont(15, false), TColor::Black);
}

void TAboutBitmap::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  setCursor(contains(urlRect, at) || contains(oemRect, at) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TAboutBitmap::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton)
    return;
  if (contains(urlRect, event->position().toPoint()))
    emit linkClicked();
  else
    emit clicked();
}

voraAboutDlg::voraAboutDlg(QWidget* owner, const QString& localSystemFolder)
    : QDialog(owner), pBitmap(new TAboutBitmap(this)) {
  const ProjectRCVersion version;
  QString name, productVersion, copyright, word, rights;
  // Both values are required; if either is missing, the picture's name and version stay empty.
  if (version.GetProductName(name) && version.GetProductVersion(productVersion)) {
    quint32 build = 0;
    const bool bBuild = version.GetProductBuild(build);
    StringFromResource(nullptr, 9150, word);
    pBitmap->SetVersion(name, AboutVersionText(productVersion, bBuild ? std::optional<quint32>(build) : std::nullopt,
                                               ReadDistributionNumber(localSystemFolder), word));
  }
  if (version.GetCopyright(copyright))
    pBitmap->SetCopyright(copyright);
  StringFromResource(nullptr, 7841, rights);
  pBitmap->SetARR(rights);
  setFixedSize(kWidth, kHeight);
  pBitmap->move(0, 0);
  connect(pBitmap, &TAboutBitmap::clicked, this, &QDialog::accept);
  // Needs no capture, since kWebAddress is a static constant of the class.
  connect(pBitmap, &TAboutBitmap::linkClicked, this, [] {
    QDesktopServices::openUrl(QUrl(QStringLiteral("https://") + kWebAddress));
  });
}
