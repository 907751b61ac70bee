/*
 * Paints the about picture and turns clicks on it into signals that the dialog acts on. The
 * dialog's constructor gathers the texts and hands them to the picture, whose paintEvent draws
 * them and records where the link and logo ended up. The mouse handlers test against those
 * recorded rectangles, so the clickable areas follow the last painting. The add-on can be started
 * by the timer or by a logo click, and both go through RunAddOn.
 */
#include "dialogs/ui/voraAboutDlg.h"

#include "core/AboutVersion.h"
#include "core/OutsideServerSettings.h"
#include "core/PictureWrappers.h"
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
// The wider OEM margin keeps the text clear of the logo frame, which ends at x = 164.
constexpr int kLeftMargin = 116, kOEMLeftMargin = 170;
constexpr int kLineStep = 18;
constexpr uint32_t kSrcCopy = 0x00CC0020;

TFont aboutFont(int height, bool underline) {
  LOGFONT font;
  // A negative height asks GDI for the height of the characters themselves, not of the cell with
  // its leading.
  font.lfHeight = -height;
  font.lfUnderline = underline;
  std::strncpy(font.lfFaceName, "Arial", sizeof font.lfFaceName - 1);
  return TFont(font);
}

// Measures with the font selected in dc at that moment, so call it before another font is
// selected.
TRect extentAt(const TDC& dc, TPoint at, const QString& text) {
  const TSize extent = dc.GetTextExtent(text);
  return TRect(at.x, at.y, at.x + extent.cx, at.y + extent.cy);
}

bool contains(const TRect& r, const QPoint& p) {
  // Right and bottom edges are exclusive, so a rectangle of zero width or height contains no
  // point.
  return p.x() >= r.left && p.x() < r.right && p.y() >= r.top && p.y() < r.bottom;
}

}  // namespace

TAboutBitmap::TAboutBitmap(QWidget* parent, const AboutBranding& branding) : QWidget(parent), branding(branding) {
  // Without tracking, Qt sends move events only while a button is held, and the cursor would not
  // change on hovering.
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
  const int left = branding.bOEM ? kOEMLeftMargin : kLeftMargin;
  // Lines are stacked upwards from the bottom. At height 400 the first is at y = 362 and the next
  // ones at 344 and 326; after the extra gap of 18 / 4 = 4 the name and version stand at 304. An
  // empty text takes no row.
  int y = height() - 20 - kLineStep;
  const auto line = [&](const QString& text, const TFont& font, TColor color) {
    dc.SelectObject(font);
    dc.SetTextColor(color);
    dc.TextOut(TPoint(left, y), text);
    const TRect drawn = extentAt(dc, TPoint(left, y), text);
    y -= kLineStep;
    return drawn;
  };
  // Cleared on each painting so that no area from an earlier one stays clickable when its item is
  // not drawn.
  urlRect = TRect();
  if (!branding.bOEM)
    urlRect = line(QString::fromLatin1(voraAboutDlg::kWebAddress), aboutFont(12, true), TColor(0, 128, 255));
  for (const QString* text : {&sRights, &sCopyright})
    if (!text->isEmpty())
      line(*text, aboutFont(12, false), TColor::Black);
  y -= kLineStep / 4;
  line(sName + " " + sVersion, aboutFont(15, false), TColor::Black);
  oemRect = TRect();
  if (branding.bOEM)
    PaintOEM(dc);
}

// The reseller's logo in its white frame, the reseller's title above it and web address below.
void TAboutBitmap::PaintOEM(TDC& dc) {
  // If the logo cannot be read, the frame is left out and oemRect stays cleared, but the title and
  // link are still drawn.
  if (const std::unique_ptr<TDib> logo = dibReadEx(branding.logoPath)) {
    dc.FrameRect(TRect(9, 270, 164, 372), TBrush(TColor::Black));
    dc.FillRect(TRect(11, 272, 161, 370), TBrush(TColor::White));
    const TRect place = OEMLogoRect(QSize(logo->Width(), logo->Height()));
    dc.StretchDIBits(place, TRect(0, 0, logo->Width(), logo->Height()), *logo, kSrcCopy);
    oemRect = place;
  }
  dc.SetTextColor(TColor::Black);
  dc.SelectObject(aboutFont(6, false));
  dc.TextOut(TPoint(14, 255), branding.title);
  if (branding.linkText.isEmpty())
    return;
  // The interface face is Arial here, so only the height changes.
  const int linkHeight = OEMLinkFontHeight([&](int height, bool) {
                           dc.SelectObject(aboutFont(height, true));
                           return dc.GetTextExtent(branding.linkText).cx;
                         }).first;
  // The measuring callback leaves the last height it tried selected, so the chosen font must be
  // selected again before measuring and drawing.
  dc.SelectObject(aboutFont(linkHeight, true));
  dc.SetTextColor(TColor(0, 0, 255));
  // Centres the address on x = 89: a text 60 wide starts at 59.
  const TPoint at(89 - dc.GetTextExtent(branding.linkText).cx / 2, 352);
  dc.TextOut(at, branding.linkText);
  urlRect = extentAt(dc, at, branding.linkText);
}

void TAboutBitmap::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  setCursor(contains(urlRect, at) || contains(oemRect, at) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TAboutBitmap::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton)
    return;
  const QPoint at = event->position().toPoint();
  // The address is drawn at y = 352, within the height of the logo frame, so it is tested first
  // and wins where the two areas overlap.
  if (contains(urlRect, at))
    emit linkClicked();
  else if (branding.bOEM && contains(oemRect, at))
    emit oemClicked();
  else
    emit clicked();
}

voraAboutDlg::voraAboutDlg(QWidget* owner, const QString& localSystemFolder, const AboutBranding& branding)
    : QDialog(owner), pBitmap(new TAboutBitmap(this, branding)) {
  const ProjectRCVersion version;
  QString name, productVersion, copyright, word, rights;
  // The version line is set only when both name and version are found; a missing build number is
  // passed on as nullopt.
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
  const QUrl link = AboutLinkUrl(branding, QString::fromLatin1(kWebAddress));
  // The link is captured by value because the local variable is gone when the click comes. With an
  // invalid link the click does nothing, and the dialog stays open.
  connect(pBitmap, &TAboutBitmap::linkClicked, this, [link] {
    if (link.isValid())
      QDesktopServices::openUrl(link);
  });
  connect(pBitmap, &TAboutBitmap::oemClicked, this, [this] { RunAddOn(true); });
  addOnTimer.setSingleShot(true);
  connect(&addOnTimer, &QTimer::timeout, this, [this] { RunAddOn(false); });
  // Without a delay the timer is never started, and only a logo click runs the add-on.
  if (const std::optional<int> delay = OEMAddOnDelayMs(branding))
    addOnTimer.start(*delay);
}

void voraAboutDlg::RunAddOn(bool bWithProduct) {
  // A click before the delay is over cancels the pending timed run, so the add-on does not start a
  // second time by itself.
  addOnTimer.stop();
  RunOEMAddOn(ServerSettings().languageId, HWND(winId()), bWithProduct);
}
