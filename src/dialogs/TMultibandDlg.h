#pragma once
// The multiband dialog: a label wider than the printer's media (in landscape: longer) printed as
// several bands side by side that overlap by a set amount. The dialog edits the label size, the
// bands, the band width and the overlap on the transfer record of a multi-page set-up host, keeps
// the page within the printer's extents, fits the labels into it and previews the whole label.
//
// It is a model: its window (dialogs/ui) moves its own transfer record in and out of the controls
// and draws its view records and preview. The host's record changes live while the dialog runs;
// its opener undoes them on Cancel. The band axis is the page width in portrait and the page height
// in landscape. Lengths are label units (0.01 mm), printer extents 0.1 mm.

#include "dialogs/TBaseLabelDlg.h"

#include <QImage>
#include <QSize>

#include <map>
#include <memory>

class TLabel;
class TVoraPrinter;

#pragma pack(push, 1)
// The set-up's facts the opener hands to the multiband and variable-size dialogs.
struct TMultibandSettings {
  bool bLandscape = false;
  int32_t NonPrintableLeft = 0;
  int32_t NonPrintableTop = 0;
  int32_t NonPrintableRight = 0;
  int32_t NonPrintableBottom = 0;
  int32_t MinExtentWidth = 0;
  int32_t MinExtentHeight = 0;
  int32_t MaxExtentWidth = 0;
  int32_t MaxExtentHeight = 0;
  int32_t Unit = 0;
  int32_t ResolutionX = 300;
  int32_t ResolutionY = 300;
};
#pragma pack(pop)

#pragma pack(push, 4)
// The transfer record of a multi-page set-up host: the set-up's own fields, then the multiband
// and variable-size ones.
struct TLabelDialogXfer : TBaseLabelDlgXfer {
  TCheckState Multiband = 0;
  int32_t Bands = 1;
  TUnit BandWidth;
  TUnit BandOverlap;
  TCheckState VarLabelSize = 0;
  TUnit VarLabelLength;
};

struct TMultibandDlgXfer {
  TCheckState Multiband = 0;  // 867
  TUnit LabelWidth;           // 218
  TUnit LabelHeight;          // 219
  int32_t Bands = 1;          // 870
  TUnit BandWidth;            // 250
  TUnit BandOverlap;          // 871
};
#pragma pack(pop)

// The window of one of the two dialogs, or a test's script.
class TSizeDlgHost {
public:
  virtual ~TSizeDlgHost() = default;
  // Moves the dialog's record into the controls (set) or the controls into the record (get).
  virtual void TransferData(bool get) { (void)get; }
  // The view records or the preview changed.
  virtual void ViewChanged() {}
};

class TMultibandDlg {
public:
  enum Control {
    kMultiband = 867,
    kLabelWidth = 218,
    kLabelHeight = 219,
    kBands = 870,
    kBandWidth = 250,
    kBandOverlap = 871,
    kPreview = 228,
  };
  static constexpr int kTemplate = 300;
  static constexpr int kMaxBands = 5;
  // A layout needing at most this many label units more than the page still fits.
  static constexpr int kFitTolerance = 5;

  // The settings, the host's record and the printer must outlive the dialog.
  TMultibandDlg(TSizeDlgHost& host, const TMultibandSettings& settings, TLabelDialogXfer& hostXfer,
                const TVoraPrinter& printer);
  ~TMultibandDlg();
  TMultibandDlg(const TMultibandDlg&) = delete;
  TMultibandDlg& operator=(const TMultibandDlg&) = delete;

  void SetupWindow();
  // Writes the dialog's fields into the host's record; the window's own check decides the close.
  void CanClose();

  void CBMultibandClicked();
  void BandDimChanged();
  void BandWidthChanged();
  void UpdateLabelDimensions();
  void UpdatePreview();
  void GetDimensionsFromTransfer(TLabel& target);

  TMultibandDlgXfer& Xfer() { return xfer; }
  TLabelSetupControlView& View(int id) { return views[id]; }
  bool DoesNotFit() const { return bDoesNotFit; }
  const QImage& PreviewImage() const { return Preview; }
  void SetPreviewSize(QSize size) { PreviewSize = size; }

private:
  static int32_t lu(const TUnit& value) { return value.GetIntValue(); }
  TUnit unitValue(int32_t labelUnits, bool vertical) const;
  void setRange(int id, double min, double max);
  int32_t bandsSpan(int32_t bandLength) const;

  TSizeDlgHost& host;
  const TMultibandSettings& settings;
  TLabelDialogXfer& hostXfer;
  const TVoraPrinter& printer;
  TMultibandDlgXfer xfer;
  std::map<int, TLabelSetupControlView> views;
  std::unique_ptr<TLabel> ScratchLabel;
  bool bDoesNotFit = false;
  QImage Preview;
  QSize PreviewSize{200, 200};
};
