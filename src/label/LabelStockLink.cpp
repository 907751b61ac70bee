// A label linked to a stock of the stock manager: the stock's data text, the temporary files it may
// come with, the values the loader takes from it and the booking of printed labels.
#include "label/LabelStockLink.h"

#include "label/TLabel.h"

#include "core/ErrorHandler.h"
#include "core/PictureWrappers.h"
#include "core/ResourceModule.h"
#include "core/StockManagerProxy.h"
#include "core/TSilentError.h"
#include "core/TExtVoraError.h"
#include "core/TVoraProfile.h"
#include "objects/TGraphics.h"
#include "platform/TXOwl.h"

#include <QFile>
#include <optional>


namespace {

// The IDs of a background picture taken from the stock: embedded, or from its file.
constexpr int kStockEmbeddedPictureID = 8990;
constexpr int kStockPictureFileID = 9877;
// A stock picture file that does not load: the queued error, the report and the load's failure.
constexpr int kStockPictureNotLoaded = 15030;
constexpr int kStockPictureMissing = 1064;
constexpr int kStockLabelNotLoaded = 1001;

// A label names no stock with an empty name, or with the language module's name for none.
bool NamesNoStock(const QByteArray& name) {
  return name.isEmpty() || name == ResourceText(LabelStockLink::kNoStockText).toUtf8();
}

}  // namespace

bool LabelStockLink::GetStockDataString(QByteArray& out) {
  out.clear();
  if (!ReachStockManager())
    return false;
  RemoveTempStockFiles();
  const TLabelSettings& s = Label.GetSettings();
  if (NamesNoStock(s.StockName))
    return false;
  StockTempFiles.Make();
  QString data;
  IStockManager->GetStockDataEx(QString::fromUtf8(s.StockType), QString::fromUtf8(s.StockName),
                                StockTempFiles.DevModeFile(), StockTempFiles.PictureFile(), data);
  if (data == QLatin1String(kStockDataError)) {
    ReportStockManagerError(*IStockManager);
    RemoveTempStockFiles();
    return false;
  }
  out = data.toUtf8();
  return true;
}

void LabelStockLink::BookPrintedOnStock(HWND owner) {
  const TLabelSettings& s = Label.GetSettings();
  if (!s.bStockUpdated || NamesNoStock(s.StockName) || !ReachStockManager())
    return;
  const QString type = QString::fromUtf8(s.StockType), name = QString::fromUtf8(s.StockName);
  QString data;
  IStockManager->GetStockDataEx(type, name, QString(), QString(), data);
  if ((TVoraProfile(data.toUtf8().constData()).GetInt("StockFlags", 0) & kStockUpdated) == 0)
    return;
  constexpr int kMinimumReached = 1;
  if (IStockManager->UpdateQuantityOnStock(type, name, nStockPrinted) == kMinimumReached && !bSilentError)
    IStockManager->PerformActionOnMinReached(owner, type, name);
}

void LabelStockLink::UpdateLabelSettingsFromStock() {
  QByteArray data;
  if (GetStockDataString(data)) {
    constexpr int kUpdatedFlag = 0x10;
    Label.GetSettings().bStockUpdated = (TVoraProfile(data.constData()).GetInt("StockFlags", 0) & kUpdatedFlag) != 0;
  } else {
    Label.GetSettings().bStockUpdated = false;
  }
  RemoveTempStockFiles();
}

void LabelStockLink::RemoveTempStockFiles() { StockTempFiles.Remove(); }

std::optional<QByteArray> LabelStockLink::ReadTempStockFile(const QByteArray& named, qint64 limit) const {
  return StockTempFiles.Read(named, limit);
}

namespace {

// A length of the stock in its unit: the key's number, or the current value when the key is missing.
void TakeLength(TVoraProfile& stock, const char* key, int unit, int res, TUnit& value) {
  const QByteArray text = stock.GetString(key, "");
  if (!text.isEmpty())
    value = TUnit(unit, text.toDouble(), res);
}

bool Linked(const TLabelSettings& settings, int flags, int flag) { return settings.bLinkedToStock && (flags & flag); }

}  // namespace

void LabelStockLink::TakeStockGeometry() {
  StockLinkData.clear();
  StockLinkFlags = -1;
  if (Label.GetSettings().StockName.isEmpty())
    return;
  const bool fetched = GetStockDataString(StockLinkData);
  TVoraProfile stock(StockLinkData.constData());
  StockLinkFlags = stock.GetInt("StockFlags", -1);
  Label.GetSettings().bStockUpdated = (StockLinkFlags & kStockUpdated) != 0;
  // A stock that could not be read leaves the label's own geometry.
  if (!Label.GetSettings().bLinkedToStock || !fetched)
    return;
  TLabelSettings& s = Label.GetSettings();
  // Lengths the stock does not give keep their values through the recomputation below.
  s.SetUnits(&Label);
  s.LabelDimensions = stock.GetInt("UnitType", s.LabelDimensions);
  s.bSheetLayout = stock.GetInt("Sheets", s.bSheetLayout) != 0;
  const int unit = s.LabelDimensions;
  TakeLength(stock, "UPaperSizeX", unit, Label.GetResX(), s.UPaperSizeX);
  TakeLength(stock, "UPaperSizeY", unit, Label.GetResY(), s.UPaperSizeY);
  s.WebX = stock.GetInt("WEBX", s.WebX);
  s.WebY = stock.GetInt("WEBY", s.WebY);
  TakeLength(stock, "ULabelSizeX", unit, Label.GetResX(), s.ULabelSizeX);
  TakeLength(stock, "ULabelSizeY", unit, Label.GetResY(), s.ULabelSizeY);
  TakeLength(stock, "ULabelOffsetX", unit, Label.GetResX(), s.ULabelOffsetX);
  TakeLength(stock, "ULabelOffsetY", unit, Label.GetResY(), s.ULabelOffsetY);
  TakeLength(stock, "ULabelOffsetB", unit, Label.GetResY(), s.ULabelOffsetB);
  TakeLength(stock, "ULabelOffsetR", unit, Label.GetResX(), s.ULabelOffsetR);
  TakeLength(stock, "UGapX", unit, Label.GetResX(), s.UGapX);
  TakeLength(stock, "UGapY", unit, Label.GetResY(), s.UGapY);
  TakeLength(stock, "URadiusX", unit, Label.GetResX(), s.URadiusX);
  TakeLength(stock, "URadiusY", unit, Label.GetResY(), s.URadiusY);
  s.UpdateFromUnits();
  if (StockLinkFlags & kStockPrintValues) {
    s.bPrnPages = stock.GetInt("PrintPages", 0) != 0;
    s.DefaultQuantity = stock.GetInt("DefaultQuantity", 1);
    s.PrintOrder = stock.GetInt("LabelProcessingOrder", 0);
  }
}

void LabelStockLink::TakeStockPrinterNames(QByteArray& driver, QByteArray& device, QByteArray& output) const {
  if (!Linked(Label.GetSettings(), StockLinkFlags, kStockPrinterNames))
    return;
  TVoraProfile stock(StockLinkData.constData());
  driver = stock.GetString("PrnDriver", driver.constData()).left(8);
  device = stock.GetString("PrnDevice", device.constData()).left(254);
  output = stock.GetString("PrnOutput", output.constData()).left(63);
}

std::optional<QByteArray> LabelStockLink::TakeStockDevMode() const {
  if (!Linked(Label.GetSettings(), StockLinkFlags, kStockDevMode) || StockLinkData.isEmpty())
    return std::nullopt;
  TVoraProfile stock(StockLinkData.constData());
  if (stock.GetInt("HasPrnSettings", 0) == 0)
    return std::nullopt;
  std::optional<QByteArray> devMode = ReadTempStockFile(stock.GetString("DevMode", ""), kMaxStockDevMode);
  if (!devMode || devMode->isEmpty())
    return std::nullopt;
  return devMode;
}

short LabelStockLink::TakeStockOrientation(short stored) const {
  if (!Label.GetSettings().bLinkedToStock)
    return stored;
  return static_cast<short>(TVoraProfile(StockLinkData.constData()).GetInt("Orientation", stored));
}

void LabelStockLink::TakeStockBackground() {
  if (!Linked(Label.GetSettings(), StockLinkFlags, kStockBackground))
    return;
  TVoraProfile stock(StockLinkData.constData());
  const bool shown = stock.GetInt("HasBgPic", Label.HasBgPicture()) != 0;
  Label.SetBgPicture(shown);
  Label.SetBgPictureEmbedded(stock.GetInt("ShouldEmbedd", Label.IsBgPictureEmbedded()) != 0);
  if (Label.IsBgPictureEmbedded())
    takeStockPicture(stock.GetString("BgPic", ""));
  else
    takeStockPictureFile(stock.GetString("BgPicPath", Label.GetBgPictureFile().constData()), shown);
  Label.SetPrintBgPicture(stock.GetInt("ShouldPrintBgPic", Label.PrintsBgPicture()) != 0);
  Label.SetBgPicturePlacement(stock.GetInt("BgPicMode", Label.GetBgPicturePlacement()));
  TObject* picture = Label.GetBgPictureObject();
  const QByteArray rotation = stock.GetString("BgPicRotation", "");
  if (picture && !rotation.isEmpty()) {
    const int quarter = rotation.toInt();
    picture->Rotation = quarter >= 1 && quarter <= 3 ? quarter * 90 : 0;
  }
}

// The stock's embedded picture comes in this label's temporary picture file; a name that is not
// one of the label's temporary files is not read.
void LabelStockLink::takeStockPicture(const QByteArray& named) {
  const QString path = StockTempFiles.Own(named);
  if (path.isEmpty())
    return;
  std::unique_ptr<TDib> dib = dibReadEx(path);
  if (!dib || dib->IsNull())
    return;
  auto picture = std::make_unique<TGraphics>(&Label, kStockEmbeddedPictureID);
  picture->ImageType = TGraphics::RasterImage;
  picture->PixelSize = TSize(dib->Width(), dib->Height());
  picture->pDib = std::move(dib);
  Label.SetBgPictureObject(std::move(picture));
}

// The stock's picture file becomes the background picture when the picture is shown and a file is
// named; one that cannot be loaded ends the load.
void LabelStockLink::takeStockPictureFile(const QByteArray& path, bool shown) {
  Label.SetBgPictureFile(path);
  if (!shown || path.isEmpty())
    return;
  auto picture = std::make_unique<TGraphics>(&Label, kStockPictureFileID, 0, 0, QFile::decodeName(path));
  if (picture->ImageType != TGraphics::NoImage) {
    Label.SetBgPictureObject(std::move(picture));
    return;
  }
  ExtVoraError.AddError(kStockPictureNotLoaded, TVoraContents("FileName=" + path));
  ErrorHandler(kStockPictureMissing, 0, nullptr, path.constData());
  Label.SetBgPictureObject(nullptr);
  RemoveTempStockFiles();
  throw TXOwl(kStockLabelNotLoaded, ResourceText(kStockLabelNotLoaded));
}

void LabelStockLink::TakeStockClipping() {
  if (Linked(Label.GetSettings(), StockLinkFlags, kStockBackground))
    Label.SetClipBgPicture(
        TVoraProfile(StockLinkData.constData()).GetInt("BgPicClipping", Label.ClipsBgPicture()) != 0);
  RemoveTempStockFiles();
}
