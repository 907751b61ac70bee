/*
 * Loads the selected picture file into a preview bitmap with its texts, and offers the clip-art
 * gallery as a second way to a file. SelectionChange drops the former preview before it looks at
 * the new path and sets one again after a successful load, so a null preview stands for everything
 * that cannot be shown. RunGallery gets its folder from ClipArtRoot and hands back a path without
 * touching the preview.
 */
#include "dialogs/TBitmapOpenDialog.h"

#include "core/DeskTopSettings.h"
#include "core/ErrorHandler.h"
#include "core/PerUseProxies.h"
#include "core/RunLog.h"
#include "core/ServerBinding.h"
#include "core/TDeskTop.h"
#include "core/TExtVoraError.h"
#include "objects/TGraphics.h"
#include "platform/Folders.h"
#include "platform/ShippedData.h"
#include "platform/TBitmap.h"
#include "platform/TMemoryDC.h"
#include "platform/TXOwl.h"

#include <QDir>
#include <QFileInfo>

namespace {

// A Windows metafile played on a white bitmap of its size on the screen.
std::unique_ptr<TDib> PlayedMetaFile(const TMetaFilePict& metaFile, const TSize& size) {
  TMemoryDC dc;
  const TBitmap bitmap(dc, size.cx, size.cy);
  dc.SelectObject(bitmap);
  // A metafile paints just what its records draw, so this fill is the background everywhere else.
  dc.PatBlt(TRect(0, 0, size.cx, size.cy), Gdi::WHITENESS);
  metaFile.PlayOnto(dc, TRect(0, 0, size.cx, size.cy));
  // GDI wants a bitmap out of its device context before its bits are read as a DIB, so this comes
  // before the TDib is made.
  dc.RestoreBitmap();
  return std::make_unique<TDib>(bitmap);
}

}  // namespace

int TBitmapOpenDialog::SelectionChange(const QString& path) {
  Preview.reset();
  if (!QFileInfo(path).isFile())
    return 1;
  try {
    TGraphics picture(nullptr, 0, 0, 0, path);
    if (picture.ImageType == TGraphics::RasterImage && picture.pDib) {
      // The preview needs its own copy, as picture is a local that ends with the try block.
      Preview = std::make_unique<TDib>(*picture.pDib);
      Texts[SizeText] = QStringLiteral("%1 x %2").arg(Preview->Width()).arg(Preview->Height());
      Texts[DepthText] = Preview->BitsPixel() == 1 ? QStringLiteral("B&W") : QStringLiteral("%1 Bit").arg(Preview->BitsPixel());
    } else if (picture.ImageType == TGraphics::MetaFileImage && picture.pMetaFile) {
      TMemoryDC screen;
      const TSize size = picture.pMetaFile->CalcPlaySize(screen, picture.PixelSize);
      // No bitmap can be made of such a size; the texts of the former file stay.
      if (size.cx <= 0 || size.cy <= 0)
        return 1;
      Preview = PlayedMetaFile(*picture.pMetaFile, size);
      Texts[SizeText] = QStringLiteral("%1 x %2").arg(size.cx).arg(size.cy);
      Texts[DepthText].clear();
    }
  } catch (const TXOwl&) {
    // A picture that cannot be read shows nothing; the dialog reports no error.
    Preview.reset();
  }
  return 1;
}

QString TBitmapOpenDialog::ClipArtRoot() {
  const QString destination = DeskTopSettings::ReadText(DeskTopSettings::Kept::InstallFolder);
  if (!destination.isEmpty())
    return QDir(destination).filePath(QStringLiteral("ClipArt"));
  // Without an installation folder: a gallery put beside the program, else the one shipped with
  // the program's data.
  const QString besideProgram = QDir(Folders::programFolder()).filePath(QStringLiteral("ClipArt"));
  // The catalogue decides, not the folder: an empty ClipArt folder beside the program falls
  // through to the shipped one. The installation folder above is not tested here but in
  // RunGallery.
  if (QFileInfo(QDir(besideProgram).filePath(QLatin1String(kCatalogue))).isFile())
    return besideProgram;
  return ShippedData::folder() + QStringLiteral("/clipart");
}

std::optional<QString> TBitmapOpenDialog::RunGallery(HWND dialog) {
  TIClipArtBrowserProxy gallery;
  try {
    BindOrLog(gallery, QString::fromLatin1(kGalleryProgId));
  } catch (const AutoError&) {
    return std::nullopt;  // logged; the user goes on choosing a file
  }
  const QString root = ClipArtRoot();
  try {
    gallery.Init(DeskTop.GetLanguageId(), kDesignerOemRow, root);
    if (!QFileInfo(QDir(root).filePath(QLatin1String(kCatalogue))).isFile()) {
      ExtVoraError.AddError(kCatalogueMissingDetail, TVoraContents(QStringLiteral("ProductName=Corvane")));
      ErrorHandler(kCatalogueMissing);
      return std::nullopt;
    }
    QString chosen;
    // An answer of 0 ends in the same empty result as a failure, so the caller cannot tell the two
    // apart.
    if (gallery.Open(dialog, chosen) != 0)
      return chosen;
  } catch (const AutoError& error) {
    WriteLog(".....Clip-art gallery failed: %s\n", error.Text().toUtf8().constData());
  }
  return std::nullopt;
}
