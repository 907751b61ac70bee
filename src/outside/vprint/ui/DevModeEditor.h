#pragma once
// The printer's own properties dialog on a DEVMODE: the public fields (orientation, paper width
// and length, copies, resolution) and, for a virtual label printer, the parameters its profile
// keeps in the DEVMODE's private part. Its texts come from the language module.

#include "outside/vprint/VPrinterDialogs.h"

#include <QDialog>
#include <QList>

#include <functional>
#include <memory>

class DevMode;
class QComboBox;
class QDialogButtonBox;
class QFormLayout;
class QSpinBox;
class QWidget;
class VirtualPrinterProfile;

class DevModeEditor : public QDialog, public PrinterPropertiesDialog {
public:
  static constexpr int kTitleId = 18908;
  static constexpr int kPaperWidthId = 18909;
  static constexpr int kPaperLengthId = 18910;
  static constexpr int kCopiesId = 18911;
  static constexpr int kResolutionId = 18912;
  static constexpr int kParameterId = 18913;

  // The profile of a virtual label printer, null for any other printer.
  using ProfileOf = std::function<std::shared_ptr<const VirtualPrinterProfile>(const QString& printer)>;
  explicit DevModeEditor(ProfileOf profileOf = {}, QWidget* parent = nullptr);

  bool Edit(HWND parent, DevMode& devMode, const QString& device) override;

  QComboBox* Orientation() const { return orientation_; }
  QSpinBox* PaperWidth() const { return paperWidth_; }
  QSpinBox* PaperLength() const { return paperLength_; }
  QSpinBox* Copies() const { return copies_; }
  QSpinBox* Resolution() const { return resolution_; }
  // The editors of the private parameters, in the profile's order (spin or combo boxes).
  const QList<QWidget*>& ParameterEditors() const { return parameterEditors_; }
  QDialogButtonBox* Buttons() const { return buttons_; }

  static void Install(ProfileOf profileOf);

private:
  void ShowParameters(const DevMode& devMode, const VirtualPrinterProfile* profile);
  void TakeParameters(DevMode& devMode, const VirtualPrinterProfile* profile) const;

  ProfileOf profileOf_;
  QFormLayout* form_;
  QComboBox* orientation_;
  QSpinBox* paperWidth_;
  QSpinBox* paperLength_;
  QSpinBox* copies_;
  QSpinBox* resolution_;
  QList<QWidget*> parameterEditors_;
  QDialogButtonBox* buttons_;
};
