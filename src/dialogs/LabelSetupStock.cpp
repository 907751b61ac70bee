// The set-up's stock page: the type and name lists filled from the stock manager, the chosen
// stock's description, loading a stock's printer, paper, geometry and background picture into the
// set-up, and the link box.
//
// The stock manager's answers are outside input: the files its data names are read only when they
// are the set-up's own two temporary files (TStockTempFiles), which never outlive the operation.

#include "dialogs/TBaseLabelDlg.h"

#include "core/DelimitedField.h"
#include "core/ErrorHandler.h"
#include "core/PictureWrappers.h"
#include "core/ResourceModule.h"
#include "core/StockManagerProxy.h"
#include "core/TDeskTop.h"
#include "core/TExtVoraError.h"
#include "core/TVoraProfile.h"
#include "label/LabelStockLink.h"
#include "label/TLabel.h"
#include "objects/TGraphics.h"
#include "platform/DevMode.h"
#include "platform/DeviceCaps.h"
#include "platform/PaperSizes.h"
#include "platform/TXOwl.h"
#include "printer/TVoraPrintDC.h"

#include <algorithm>
#include <cstring>
#include <optional>

using namespace labelsetup;

namespace {

// Carries a stock from the manager's lists into the set-up. Choosing a type refills the names;
// choosing a name fetches the stock's key=value text, shows its description and preview and marks
// it pending. The loading itself waits until the page is left, the dialog closes or a reload is
// asked for: fetchChosenStock gets the data with its two files, and UpdateLabelFromStockData puts
// printer, paper, sizes and background into the set-up. LoadingFiles points at those files during
// that call. StockListData backs the names list through the item data.
constexpr int kStockPrinter = LabelStockLink::kStockPrinterNames;
constexpr int kStockDevMode = LabelStockLink::kStockDevMode;
// Object ids of a stock's background picture: embedded, or from its file.
constexpr int kEmbeddedPictureID = 8991;
constexpr int kPictureFileID = 9878;
constexpr int kPictureNotLoaded = 15030;
constexpr int kPictureMissing = 1064;
// The description's headings and the labels-across and labels-down words.
constexpr int kSizeHeading = 9096, kLayoutHeading = 9097, kDescriptionHeading = 9098, kAuthorHeading = 9099;
constexpr int kAcrossWord = 9051, kDownWord = 9052;
constexpr int kUnitNames = 7579;

QString Key(TVoraProfile& stock, const char* key, const char* fallback = "") {
  return QString::fromUtf8(stock.GetString(key, fallback));
}

double Decimal(TVoraProfile& stock, const char* key) { return stock.GetString(key, "0").toDouble(); }

// The fields of a server's list: quoted texts, each followed by a comma, up to the first empty one.
std::vector<QString> ListFields(const QString& text) {
  std::vector<QString> fields;
  for (int field = 1;; ++field) {
    const QString value = GetDelimitedField(text, field, QLatin1Char('"'), QLatin1Char(','));
    if (value.isEmpty())
      return fields;
    fields.push_back(value);
  }
}

QString Quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1String("\","); }

}  // namespace

bool TBaseLabelDlg::isNoStock(const QString& text) const {
  return text.isEmpty() || text == ResourceText(kNoStockText);
}

// With all types listed together the type is appended, as in "Small (Rolls)", because two types
// may hold a stock of the same name. chosenStock undoes this through the item data.
QString TBaseLabelDlg::shownStockName(const TStockListData& entry, bool allTypes) const {
  if (allTypes && !entry.Type.isEmpty())
    return entry.Name + QLatin1String(" (") + entry.Type + QLatin1Char(')');
  return entry.Name;
}

void TBaseLabelDlg::FillComboBoxWithStock(TComboBoxData& list, const QString& type, bool typeList) {
  if (typeList)
    fillStockTypes(list);
  else
    fillStockNames(list, type);
  host.ViewChanged();
}

void TBaseLabelDlg::fillStockTypes(TComboBoxData& list) {
  QString text = Quoted(ResourceText(kNoStockText)) + Quoted(ResourceText(kAllStocksText));
  QString types;
  if (IStockManager && IStockManager->GetAllStockTypes(types) == 0)
    text += types;
  const QString saved = list.GetSelString().left(255);
  list.Clear();
  for (const QString& field : ListFields(text))
    list.AddString(field);
  if (saved.isEmpty() || !list.SelectString(saved))
    list.Selection = list.GetCount() > 0 ? 0 : -1;
}

void TBaseLabelDlg::fillStockNames(TComboBoxData& list, const QString& type) {
  // Copied by value, because StockListData is cleared before this entry is needed to find the
  // former choice again.
  std::optional<TStockListData> previous;
  const int32_t chosen = list.GetSelItemData(-1);
  if (chosen >= 0 && chosen < static_cast<int32_t>(StockListData.size()))
    previous = StockListData[static_cast<size_t>(chosen)];
  StockListData.clear();
  // Entry 0 is the no-stock line with an empty type. List items carry their index in this vector,
  // so both must be rebuilt in the same order.
  StockListData.push_back({QString(), ResourceText(kNoStockText)});

  const bool allTypes = type.isEmpty() || type == ResourceText(kAllStocksText);
  auto addNamesOf = [this](const QString& ofType) {
    QString names;
    if (!IStockManager || IStockManager->GetAllStockNamesOfType(ofType, names) != 0)
      return;
    for (const QString& name : ListFields(names))
      StockListData.push_back({ofType, name});
  };
  if (allTypes) {
    for (const QString& item : xfer.StockTypes.Strings)
      if (item != type)
        addNamesOf(item);
  } else {
    addNamesOf(type);
  }

  QString saved = list.GetSelString().left(255);
  list.Clear();
  for (size_t i = 0; i < StockListData.size(); ++i)
    list.AddString(shownStockName(StockListData[i], allTypes), static_cast<int32_t>(i));
  if (!saved.isEmpty()) {
    // The shown text may change form between the two kinds of list: "Small" under one type becomes
    // "Small (Rolls)" under all types, so the former entry is spelled anew before it is looked up.
    if (previous && !previous->Type.isEmpty() && !previous->Name.isEmpty())
      saved = shownStockName(*previous, allTypes);
    list.SelectString(saved);
  }
  if (!list.HasSelection() && list.GetCount() > 0)
    list.Selection = 0;
}

// Gives the type and name as the manager knows them. Under all types the shown name may have the
// type appended and the shown type is just the all-stocks text, so the pair is read from
// StockListData; an invalid index leaves the shown texts.
void TBaseLabelDlg::chosenStock(QString& type, QString& name) const {
  type = xfer.StockTypes.GetSelString();
  name = xfer.StockNames.GetSelString();
  if (type != ResourceText(kAllStocksText))
    return;
  const int32_t chosen = xfer.StockNames.GetSelItemData(-1);
  if (chosen >= 0 && chosen < static_cast<int32_t>(StockListData.size())) {
    type = StockListData[static_cast<size_t>(chosen)].Type;
    name = StockListData[static_cast<size_t>(chosen)].Name;
  }
}

void TBaseLabelDlg::CBStockTypeSelChange() {
  const QString type = xfer.StockTypes.GetSelString();
  if (type == ResourceText(kNoStockText)) {
    xfer.StockNames.Clear();
    View(kStockName).enabled = false;
    xfer.Linked = 0;
    View(kLinked).enabled = false;
    // With the names cleared and nothing pending, the call below finds no name and clears the
    // description and preview.
    bStockPending = false;
    CBStockNameSelChange();
  } else if (type == LastStockType) {
    CBStockNameSelChange();
  } else {
    View(kStockName).enabled = true;
    FillComboBoxWithStock(xfer.StockNames, type, false);
    CBStockNameSelChange();
  }
  LastStockType = type;
  host.TransferData(false);
  host.ViewChanged();
}

void TBaseLabelDlg::CBStockNameSelChange() {
  if (!ReachStockManager())
    return;
  QString type = xfer.StockTypes.GetSelString();
  QString name = xfer.StockNames.GetSelString();
  // Repeated events for the same choice stop here. The pair is stored before the manager is asked,
  // so a failed request is not repeated for the same choice.
  if (name == LastName && type == LastNameType)
    return;
  LastName = name;
  LastNameType = type;
  if (isNoStock(name)) {
    xfer.Linked = 0;
    View(kLinked).enabled = false;
    SetStockDescription({});
    UpdatePreview(false);
    return;
  }
  View(kLinked).enabled = true;
  chosenStock(type, name);
  QString data;
  // No file names are passed, as the description and preview need the text alone; fetchChosenStock
  // asks again with files when the stock is loaded.
  IStockManager->GetStockDataEx(type, name, QString(), QString(), data);
  if (data == QLatin1String(kStockDataError)) {
    ReportStockManagerError(*IStockManager);
    return;
  }
  bStockPending = true;
  SetStockDescription(data);
  UpdatePreview(true, data);
}

void TBaseLabelDlg::BStockManagementClicked() {
  if (!host.ManageStocks())
    return;
  const QString saved = xfer.StockTypes.GetSelString();
  xfer.StockTypes.Clear();
  FillComboBoxWithStock(xfer.StockTypes, QString(), true);
  xfer.StockTypes.SelectString(saved);
  // Cleared so that CBStockTypeSelChange refills the names even though the type is unchanged; the
  // stocks of that type may have been edited.
  LastStockType.clear();
  CBStockTypeSelChange();
}

void TBaseLabelDlg::CBLinkedToStockClicked() {
  if (nHostKind == 1 && host.GetCatCur() == 2)
    return;
  if (xfer.Linked) {
    QString type, name, data;
    chosenStock(type, name);
    if (ReachStockManager())
      IStockManager->GetStockDataEx(type, name, QString(), QString(), data);
    // Without a manager or without data the link cannot hold, so the box is cleared again and the
    // controls stay as they were.
    if (!IStockManager || data == QLatin1String(kStockDataError)) {
      if (IStockManager)
        ReportStockManagerError(*IStockManager);
      xfer.Linked = 0;
      host.TransferData(false);
      host.ViewChanged();
      return;
    }
    CheckLinkedToStockControls(data);
    LinkedStock = data;
  } else {
    CheckLinkedToStockControls(QString());
  }
  host.ViewChanged();
}

// A linked stock locks the set-up: the controls are disabled, then the stock controls and, if the
// stock does not bring its own printer, the printer controls are opened again. Unlinked, the
// controls are enabled first and then narrowed, so EnableControls must come before the single
// settings. The data is read only in the linked case.
void TBaseLabelDlg::CheckLinkedToStockControls(const QString& data) {
  if (xfer.Linked) {
    const int flags = TVoraProfile(data.toUtf8().constData()).GetInt("StockFlags", 0);
    EnableControls(false);
    if ((flags & kStockPrinter) == 0) {
      View(kPrinterList).enabled = View(kPrinterSetup).enabled = View(kDefaultPrinter).enabled = true;
      UpdateDuplexCB();
    }
    View(kStockType).enabled = View(kStockName).enabled = View(kLinked).enabled = true;
    return;
  }
  EnableControls(true);
  if (!automatic()) {
    View(kRightMargin).enabled = View(kBottomMargin).enabled = false;
    setLu(xfer.RightMargin, 0, false);
    setLu(xfer.BottomMargin, 0, true);
    TransferDimensionsData(false);
  }
  const bool noName = isNoStock(xfer.StockNames.GetSelString());
  if (noName)
    xfer.Linked = 0;
  View(kLinked).enabled = !noName;
  View(kStockName).enabled = !isNoStock(xfer.StockTypes.GetSelString());
  host.TransferData(false);
}

void TBaseLabelDlg::SetStockDescription(const QString& data) {
  QString text;
  if (!data.isEmpty()) {
    TVoraProfile stock(data.toUtf8().constData());
    const QString newline = QStringLiteral("\r\n"), indent = QStringLiteral("    ");
    const QString unit = ResourceText(kUnitNames + stock.GetInt("UnitType", nUnit));
    text = ResourceText(kSizeHeading) + newline + indent + Key(stock, "ULabelSizeX", "0") + QLatin1String(" x ") +
           Key(stock, "ULabelSizeY", "0") + QLatin1Char(' ') + unit + newline;
    text += ResourceText(kLayoutHeading) + newline + indent + ResourceText(kAcrossWord) + QLatin1Char(' ') +
            QString::number(stock.GetInt("WEBX", 0)) + QLatin1String(", ") + ResourceText(kDownWord) +
            QLatin1Char(' ') + QString::number(stock.GetInt("WEBY", 0)) + newline;
    text += ResourceText(kDescriptionHeading) + newline + indent + Key(stock, "Description") + newline;
    text += ResourceText(kAuthorHeading) + newline + indent + Key(stock, "Author") + newline;
  }
  // The box holds at most its limit; a cut never splits a character.
  QByteArray bytes = text.toUtf8();
  // One byte is kept for the terminating zero. With a limit of 100 and 110 bytes, over is 11 and 4
  // units are chopped; plain text then has 106 bytes and the loop goes round again. At least one
  // unit goes each time, so it ends.
  while (bytes.size() >= TBaseLabelDlgXfer::kDescriptionSize) {
    const qsizetype over = bytes.size() - TBaseLabelDlgXfer::kDescriptionSize + 1;
    text.chop((over + 2) / 3);  // a character is at most three bytes a QChar
    bytes = text.toUtf8();
  }
  std::memset(xfer.Description, 0, sizeof xfer.Description);
  std::memcpy(xfer.Description, bytes.constData(), static_cast<size_t>(bytes.size()));
  host.ViewChanged();
}

// --- Loading a stock into the set-up ------------------------------------------------------------

bool TBaseLabelDlg::loadPaperOrPrinter(TVoraProfile& stock, int flags) {
  // Flagged stocks name their printer; the others must use a paper that the present printer
  // offers. False means the paper was refused.
  if (flags & kStockPrinter) {
    try {
      SetupPrinter.SetVoraPrinter(Key(stock, "PrnDevice"));
    } catch (const TXOwl&) {
      return true;  // the printer stays as it was
    }
    xfer.Printers.SelectString(SetupPrinter.GetSetup().GetDeviceName());
    // With stored settings to come, PrinterChanged is left to UpdateLabelFromStockData, which
    // calls it once after they are merged.
    if ((flags & kStockDevMode) == 0)
      PrinterChanged();
    return true;
  }
  const int paper = stock.GetInt("PaperFormat", selectedPaper());
  const auto found = std::find(PaperIdList.begin(), PaperIdList.end(), paper);
  if (found == PaperIdList.end()) {
    ErrorHandler(kStockPaperRefused, host.Window());
    return false;
  }
  const auto position = static_cast<size_t>(found - PaperIdList.begin());
  std::optional<DevMode> devMode = SetupPrinter.GetLocalDevMode();
  if (devMode) {
    devMode->setPaperSize(paper);
    // The stock gives 0.01 mm and the DEVMODE holds 0.1 mm: 29700 becomes 2970.
    devMode->setPaperLength(stock.GetInt("PaperSizeY", 0) / 10);
    devMode->setPaperWidth(stock.GetInt("PaperSizeX", 0) / 10);
    // Only landscape turns the paper; any other code is portrait here.
    const bool landscape = stock.GetInt("Orientation", 1) == 2;
    const int width = devMode->paperWidth(), length = devMode->paperLength();
    // The list keeps portrait sizes that its readers turn for landscape, so a landscape stock of
    // 2970 x 2100 is entered as 2100 x 2970. A stock without both sizes leaves the entry alone.
    if (width != 0 && length != 0)
      PaperSizesList[position] = landscape ? QSize(length, width) : QSize(width, length);
    SetupPrinter.GetSetup().SetDevMode(&*devMode);
  }
  PaperList.Selection = static_cast<int>(position);
  return true;
}

// Loads the stock in dependent steps: printer and paper, then stored settings, page check, unit,
// sizes, orientation, label ranges and background. The scratch label carries the geometry to the
// transfer record, so this method reads the real label's settings but does not write them. A false
// return does not take back the steps already done.
bool TBaseLabelDlg::UpdateLabelFromStockData(const QString& data) {
  if (!Label)
    return false;
  TLabel scratch(false);
  const QByteArray bytes = data.toUtf8();
  TVoraProfile stock(bytes.constData());
  const int flags = stock.GetInt("StockFlags", 0);
  if (!loadPaperOrPrinter(stock, flags))
    return false;

  if (stock.GetInt("HasPrnSettings", 0) != 0 && (flags & kStockDevMode)) {
    const std::optional<QByteArray> content =
        LoadingFiles ? LoadingFiles->Read(stock.GetString("DevMode", ""), LabelStockLink::kMaxStockDevMode) : std::nullopt;
    // Settings that cannot be read, parsed or merged are passed over and the printer keeps what it
    // has; PrinterChanged runs below in either case.
    if (content && !content->isEmpty()) {
      if (std::optional<DevMode> stored = DevMode::fromBytes(*content)) {
        try {
          SetupPrinter.MergeDevMode(*stored, DeskTop.bDevModeVersionMerge);
        } catch (const TXOwl&) {
        }
      }
    }
    PrinterChanged();
  }

  {
    TVoraPrintDC dc(SetupPrinter.GetSetup());
    if (dc.IsValid())
      scratch.SetRes(dc.GetDeviceCaps(DeviceCaps::LOGPIXELSX), dc.GetDeviceCaps(DeviceCaps::LOGPIXELSY));
  }
  SetStockDescription(data);

  const int pageX = stock.GetInt("PaperSizeX", 0), pageY = stock.GetInt("PaperSizeY", 0);
  // Page sizes are in 0.01 mm and the extents in 0.1 mm. With a largest width of 2970 the limit is
  // 29700, so 30000 is refused. The extents belong to the printer set above, so this test cannot
  // come earlier.
  if (pageX < MinExt.width() * 10 || pageX > MaxExt.width() * 10 || pageY < MinExt.height() * 10 ||
      pageY > MaxExt.height() * 10) {
    ErrorHandler(kStockPaperRefused, host.Window());
    return false;
  }

  // The unit button steps the unit on by one and converts every shown value.
  int unit = stock.GetInt("UnitType", nUnit);
  if (unit < 0 || unit >= TUnit::kUnitCount)
    unit = nUnit;
  // Starts one step back so that UnitButtonClicked lands on the stock's unit: 2 starts from 1, and
  // 0 from the last unit, from which the step wraps round.
  nUnit = unit == 0 ? TUnit::kUnitCount - 1 : unit - 1;
  UnitButtonClicked();

  // Starting from the label's settings keeps whatever the assignments below do not cover.
  scratch.GetSettings() = Label->GetSettings();
  TLabelSettings& s = scratch.GetSettings();
  s.LabelDimensions = nUnit;

  const bool sheets = stock.GetInt("Sheets", 1) != 0;
  xfer.Automatic = sheets ? 0 : 1;
  xfer.Sheets = sheets ? 1 : 0;
  s.bSheetLayout = sheets;

  const int selection = selectedPaper() < 0 || selectedPaper() >= static_cast<int>(PaperIdList.size()) ? 0 : selectedPaper();
  const int paper = stock.GetInt("PaperFormat", PaperIdList.empty() ? 0 : PaperIdList[static_cast<size_t>(selection)]);
  const auto found = std::find(PaperIdList.begin(), PaperIdList.end(), paper);
  // Worked out before PaperFormatsSelChange and applied after it, so the stock's paper is the one
  // left selected. A paper not in the list becomes the first entry.
  const int position = found == PaperIdList.end() ? 0 : static_cast<int>(found - PaperIdList.begin());
  PaperFormatsSelChange();
  if (!PaperIdList.empty())
    PaperList.Selection = position;

  const int chosenId = selectedPaper() >= 0 ? PaperIdList[static_cast<size_t>(selectedPaper())] : 0;
  // Only a custom paper, or no selection, takes the stock's page size; a fixed paper keeps its own
  // in the edits and in the list.
  const bool editable = selectedPaper() < 0 || chosenId == PaperSizes::DMPAPER_USER ||
                        MediaLayout.IsCustomCorvaneLayout(chosenId, SetupPrinter.GetSetup().GetDeviceName(),
                                                          SetupPrinter.GetSetup().GetDevMode());
  auto length = [&](const char* key, bool vertical) {
    return TUnit(nUnit, Decimal(stock, key), vertical ? Res.y() : Res.x());
  };
  TransferDimensionsData(true);
  if (editable) {
    xfer.PageWidth = length("UPaperSizeX", false);
    xfer.PageHeight = length("UPaperSizeY", true);
    TransferDimensionsData(false);
  }

  s.UPaperSizeX = length("UPaperSizeX", false);
  s.UPaperSizeY = length("UPaperSizeY", true);
  s.PhysPageSizeX = s.PageSizeX = s.PaperSizeX = pageX;
  s.PhysPageSizeY = s.PageSizeY = s.PaperSizeY = pageY;
  if (editable && selectedPaper() >= 0) {
    QSize& entry = PaperSizesList[static_cast<size_t>(selectedPaper())];
    // The custom entry and the DEVMODE must hold the same size, since UpdatePaperFormats takes the
    // page from the list and the driver from the DEVMODE.
    entry = QSize(pageX / 10, pageY / 10);
    if (std::optional<DevMode> devMode = SetupPrinter.GetLocalDevMode()) {
      devMode->setPaperLength(entry.height());
      devMode->setPaperWidth(entry.width());
      SetupPrinter.GetSetup().SetDevMode(&*devMode);
    }
  }

  // Label size, offsets and gaps come as integers and again as U values in the shown unit; both
  // are read, neither is computed from the other here.
  s.LabelSizeX = stock.GetInt("LabelSizeX", 0);
  s.LabelSizeY = stock.GetInt("LabelSizeY", 0);
  s.LabelOffsetX = stock.GetInt("LabelOffsetX", 0);
  s.LabelOffsetY = stock.GetInt("LabelOffsetY", 0);
  s.WebX = stock.GetInt("WEBX", 0);
  s.WebY = stock.GetInt("WEBY", 0);
  s.GapX = stock.GetInt("GapX", 0);
  s.GapY = stock.GetInt("GapY", 0);
  s.ULabelSizeX = length("ULabelSizeX", false);
  s.ULabelSizeY = length("ULabelSizeY", true);
  s.ULabelOffsetX = length("ULabelOffsetX", false);
  s.ULabelOffsetY = length("ULabelOffsetY", true);
  s.ULabelOffsetR = length("ULabelOffsetR", false);
  s.ULabelOffsetB = length("ULabelOffsetB", true);
  s.UGapX = length("UGapX", false);
  s.UGapY = length("UGapY", true);
  s.URadiusX = length("URadiusX", false);
  s.URadiusY = length("URadiusY", true);

  const int orientation = stock.GetInt("Orientation", xfer.Portrait ? 1 : 2);
  if (orientation == 1 || orientation == 2) {
    xfer.Portrait = orientation == 1;
    xfer.Landscape = orientation == 2;
    OrientationChanged(orientation);
  }
  scratch.SetOrientation(static_cast<short>(orientation));

  TransferDimensionsData(true);
  SetDimensionsPages(scratch, false);
  TransferDimensionsData(false);
  // The ranges need the counts, gaps and margins of the stock, so they follow the transfer from
  // the scratch label.
  setStockLabelRanges();
  LabelDimChanged();
  UpdateLabelDimensions();
  if (flags & LabelStockLink::kStockBackground)
    takeStockBackground(stock);
  host.ViewChanged();
  return true;
}

// The label edits' ranges: the page extents, less the margins and the gaps between the labels,
// shared by the labels across (or down).
void TBaseLabelDlg::setStockLabelRanges() {
  auto largest = [](int tenths, int32_t count, int32_t gap, int32_t margins) {
    const int32_t page = tenths * 10;
    // One label, or a count of 0, gets the whole page, which also keeps the division below from
    // dividing by zero.
    if (count <= 1)
      return page;
    // With 2100 tenths, three labels, gaps of 300 and margins of 600: (21000 - 600 - 600) / 3 =
    // 6600, or 6.6 cm. A small minimum page can make this negative, hence the floor at 0.
    return std::max<int32_t>(0, (page - (count - 1) * gap - margins) / count);
  };
  const int32_t across = xfer.Across, down = xfer.Down;
  const int32_t gapX = lu(xfer.GapX), gapY = lu(xfer.GapY);
  const int32_t marginsX = lu(xfer.LeftMargin) + lu(xfer.RightMargin);
  const int32_t marginsY = lu(xfer.TopMargin) + lu(xfer.BottomMargin);
  setRange(kLabelWidth, largest(MinExt.width(), across, gapX, marginsX) * 0.001,
           largest(MaxExt.width(), across, gapX, marginsX) * 0.001);
  setRange(kLabelHeight, largest(MinExt.height(), down, gapY, marginsY) * 0.001,
           largest(MaxExt.height(), down, gapY, marginsY) * 0.001);
}

// The stock's background picture waits in the set-up until the host hands it to the label.
void TBaseLabelDlg::takeStockBackground(TVoraProfile& stock) {
  TStockBackground& b = Background;
  b.bTaken = true;
  b.bShown = stock.GetInt("HasBgPic", 0) != 0;
  const int embedded = stock.GetInt("ShouldEmbedd", 0);
  b.bEmbedded = embedded != 0;
  if (embedded == 1) {
    // Only the set-up's own picture file is read; it goes with the operation's other file.
    const QByteArray named = stock.GetString("BgPic", "");
    if (!named.isEmpty()) {
      b.Picture.reset();
      const QString own = LoadingFiles ? LoadingFiles->Own(named) : QString();
      std::unique_ptr<TDib> dib = own.isEmpty() ? nullptr : dibReadEx(own);
      if (dib && !dib->IsNull()) {
        b.Picture = std::make_unique<TGraphics>(Label, kEmbeddedPictureID);
        b.Picture->ImageType = TGraphics::RasterImage;
        b.Picture->PixelSize = TSize(dib->Width(), dib->Height());
        b.Picture->pDib = std::move(dib);
      }
    }
    // The picture now lives in memory; its file goes with the operation, so no file name may
    // remain.
    if (b.Picture)
      b.Picture->FileName = TVoraContents();
  } else {
    b.Path = stock.GetString("BgPicPath", "");
    b.Picture = std::make_unique<TGraphics>(Label, kPictureFileID, 0, 0, QFile::decodeName(b.Path));
    // A file that gives no image is an error only when the background is to be shown; the picture
    // is then dropped, and the rotation below is skipped.
    if (b.Picture->ImageType == TGraphics::NoImage && b.bShown) {
      ExtVoraError.Done();
      ExtVoraError.AddError(kPictureNotLoaded, TVoraContents("FileName=" + b.Path));
      ErrorHandler(kPictureMissing, host.Window());
      b.Picture.reset();
    }
  }
  b.bPrint = stock.GetInt("ShouldPrintBgPic", 0) != 0;
  b.bClipping = stock.GetInt("BgPicClipping", 0) != 0;
  b.Mode = stock.GetInt("BgPicMode", 0);
  if (b.Picture) {
    // Quarter turns 1 to 3 become 90 to 270 degrees, so 2 gives 180; other values mean upright.
    const int quarter = stock.GetInt("BgPicRotation", 0);
    b.Picture->Rotation = quarter >= 1 && quarter <= 3 ? quarter * 90 : 0;
  }
}

// --- Applying the chosen stock --------------------------------------------------------------------

bool TBaseLabelDlg::fetchChosenStock(TStockTempFiles& files, QString& data) {
  QString type, name;
  chosenStock(type, name);
  // Make runs first, so that there are file names to hand to the manager. The files belong to the
  // caller and must outlive the use of data, which may name them.
  files.Make();
  IStockManager->GetStockDataEx(type, name, files.DevModeFile(), files.PictureFile(), data);
  if (data != QLatin1String(kStockDataError))
    return true;
  ReportStockManagerError(*IStockManager);
  return false;
}

// Loads the pending stock when the page is left or the dialog closes. True lets the host go on;
// false means the stock was refused and its page is shown again. Having no stock chosen counts as
// success.
bool TBaseLabelDlg::applyChosenStock(bool closing) {
  // Leaving the page takes the step back; a refused close only shows the page again.
  auto backToStockPage = [&](int controlId) {
    if (closing)
      host.SelectCatWithFocus(controlId);
    else
      host.RevertToCatWithFocus(controlId);
  };
  // Cleared at the start, so the same choice is not loaded twice whatever the outcome; a new
  // selection sets it again.
  bStockPending = false;
  if (!ReachStockManager()) {
    backToStockPage(kStockType);
    return false;
  }
  if (isNoStock(xfer.StockNames.GetSelString()))
    return true;
  TStockTempFiles files;
  QString data;
  if (!fetchChosenStock(files, data)) {
    backToStockPage(kStockType);
    return false;
  }
  // Points at a local object, so it must be reset before this method returns.
  LoadingFiles = &files;
  const bool loaded = UpdateLabelFromStockData(data);
  LoadingFiles = nullptr;
  if (loaded)
    return true;
  if (!closing) {
    // Forgetting the name lets the same stock be chosen again, which CBStockNameSelChange would
    // otherwise ignore; the list goes back to the no-stock entry.
    LastName.clear();
    if (xfer.StockNames.GetCount() > 0)
      xfer.StockNames.Selection = 0;
    View(kLinked).enabled = false;
    host.TransferData(false);
  }
  const bool settingUp = host.IsSettingUp();
  // While this is set, CBDefaultClicked does not load a printer should the page switch trigger it.
  // The former value is restored, as the host may already have been setting up.
  host.SetSettingUp(true);
  backToStockPage(kStockName);
  host.SetSettingUp(settingUp);
  return false;
}

bool TBaseLabelDlg::UpdateChangedStock() {
  if (bStockPending && !applyChosenStock(false))
    return false;
  CBLinkedToStockClicked();
  return true;
}

bool TBaseLabelDlg::applyStockOnClose() {
  return host.GetCatCur() != kStockPage || !bStockPending || applyChosenStock(true);
}

void TBaseLabelDlg::storeStockLink() {
  TLabelSettings& s = Label->GetSettings();
  QString type, name;
  // Through chosenStock the label gets the bare name and true type, not the combined text shown
  // under all types.
  chosenStock(type, name);
  s.StockType = type.toUtf8();
  s.StockName = name.toUtf8();
  s.bLinkedToStock = xfer.Linked != 0;
  if (isNoStock(name))
    s.bStockUpdated = false;
  else
    Label->GetStockLink().UpdateLabelSettingsFromStock();
}

void TBaseLabelDlg::setupStock() {
  const TLabelSettings& s = Label->GetSettings();
  const QString type = QString::fromUtf8(s.StockType);
  xfer.StockTypes.Clear();
  ReachStockManager();
  FillComboBoxWithStock(xfer.StockTypes, QString(), true);
  xfer.StockTypes.SelectString(type);
  if (type.isEmpty() || isNoStock(xfer.StockTypes.GetSelString())) {
    xfer.StockNames.Clear();
    View(kStockName).enabled = false;
    xfer.Linked = 0;
    View(kLinked).enabled = false;
    SetStockDescription({});
    return;
  }
  xfer.StockNames.Clear();
  FillComboBoxWithStock(xfer.StockNames, type, false);
  // Recorded by hand because the names were filled directly; a later event for the same type then
  // does not refill them.
  LastStockType = xfer.StockTypes.GetSelString();
  xfer.StockNames.SelectString(QString::fromUtf8(s.StockName));
  CBStockNameSelChange();
  // CBStockNameSelChange may have marked the stock as pending, but the label already has it;
  // opening the dialog must not load it again.
  bStockPending = false;
  // A linked stock that the manager no longer has leaves the link off rather than asking for it.
  xfer.Linked = s.bLinkedToStock && !isNoStock(xfer.StockNames.GetSelString());
  if (xfer.Linked)
    CBLinkedToStockClicked();
  if (nHostKind == 1 && host.GetCatCur() == 2)
    showStockComparison();
}

// --- Comparing the set-up with its stock (a multi-page host) -------------------------------------

bool TBaseLabelDlg::bIsLabelSameAsStock(QString& status) {
  // Compares until the first difference, whose text goes to status, and returns false for it. With
  // no manager, no stock or no data there is nothing to compare and the answer is true with an
  // empty status.
  status.clear();
  if (!ReachStockManager() || isNoStock(xfer.StockNames.GetSelString()))
    return true;
  TStockTempFiles files;
  QString data;
  if (!fetchChosenStock(files, data))
    return true;
  const QByteArray bytes = data.toUtf8();
  TVoraProfile stock(bytes.constData());
  const int flags = stock.GetInt("StockFlags", 0);
  auto differs = [&status](int id) {
    status = ResourceText(id);
    return false;
  };
  // Compared first, because the decimals further down are plain numbers in that unit: 2.5 and 25
  // could be the same length.
  if (stock.GetInt("UnitType", nUnit) != nUnit)
    return differs(kStockSizesDiffer);
  if ((flags & kStockPrinter) && Key(stock, "PrnDevice", "0") != SetupPrinter.GetSetup().GetDeviceName())
    return differs(kStockPrinterDiffers);
  if (stock.GetInt("HasPrnSettings", 0) != 0 && (flags & kStockDevMode)) {
    // A DEVMODE of another size differs; one that cannot be read is not compared.
    const std::optional<QByteArray> stored = files.Read(stock.GetString("DevMode", ""), LabelStockLink::kMaxStockDevMode);
    const std::optional<DevMode> current = SetupPrinter.GetLocalDevMode();
    if (stored && !stored->isEmpty() && current && current->bytes() != *stored)
      return differs(kStockPrinterDiffers);
  }
  const int sheets = stock.GetInt("Sheets", 1);
  if ((sheets == 1 && automatic()) || (sheets == 0 && !automatic()))
    return differs(kStockPrinterDiffers);
  const int chosenId = selectedPaper() >= 0 ? PaperIdList[static_cast<size_t>(selectedPaper())] : -1;
  if (stock.GetInt("PaperFormat", selectedPaper()) != chosenId)
    return differs(kStockPrinterDiffers);
  TransferDimensionsData(true);
  if (!automatic() && (Decimal(stock, "UPaperSizeX") != xfer.PageWidth.GetValue() ||
                       Decimal(stock, "UPaperSizeY") != xfer.PageHeight.GetValue()))
    return differs(kStockPrinterDiffers);
  if (stock.GetInt("Orientation", 1) != (xfer.Portrait ? 1 : 2))
    return differs(kStockPrinterDiffers);
  if (stock.GetInt("WEBX", 0) != xfer.Across || stock.GetInt("WEBY", 0) != xfer.Down)
    return differs(kStockLayoutDiffers);
  const std::pair<const char*, const TUnit*> lengths[] = {
      {"ULabelSizeX", &xfer.LabelWidth}, {"ULabelSizeY", &xfer.LabelHeight}, {"ULabelOffsetX", &xfer.LeftMargin},
      {"ULabelOffsetY", &xfer.TopMargin}, {"UGapX", &xfer.GapX},             {"UGapY", &xfer.GapY},
      {"URadiusX", &xfer.RadiusX},        {"URadiusY", &xfer.RadiusY}};
  // The values are compared exactly, so a rounding difference counts too. Right and bottom margins
  // are not in the table: automatic sizing works them out and sheets have them at zero.
  for (const auto& [key, value] : lengths)
    if (Decimal(stock, key) != value->GetValue())
      return differs(kStockSizesDiffer);
  return true;
}

void TBaseLabelDlg::SetStockStatus(const QString& status) {
  View(kStockStatus).caption = status;
  host.ViewChanged();
}

void TBaseLabelDlg::BReloadStockClicked() {
  if (!ReachStockManager())
    return;
  if (xfer.StockNames.GetSelString() == ResourceText(kNoStockText)) {
    xfer.Linked = 0;
    View(kLinked).enabled = false;
    host.TransferData(false);
    return;
  }
  View(kLinked).enabled = true;
  TStockTempFiles files;
  QString data;
  if (!fetchChosenStock(files, data))
    return;
  LoadingFiles = &files;
  UpdateLabelFromStockData(data);
  LoadingFiles = nullptr;
  View(kReloadStock).enabled = View(kReloadStock).shown = false;
  View(kStockStatus).shown = false;
  host.ViewChanged();
}

void TBaseLabelDlg::showStockComparison() {
  QString status;
  const bool differs = !bIsLabelSameAsStock(status);
  View(kReloadStock).shown = View(kReloadStock).enabled = differs;
  View(kStockStatus).shown = differs;
  // The status text is set only when something differs; otherwise it is empty and its line is
  // hidden.
  if (differs)
    SetStockStatus(status);
  host.ViewChanged();
}
