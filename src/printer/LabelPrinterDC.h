#pragma once
// The printer device context a layout or a font lookup works on: the label's own (PrnDC) when it has
// one, else a temporary one made from the label's printer set-up and deleted with this object, else
// (a label bound to no printer) a memory context at the label's printer resolution.

#include <QString>

#include <memory>

class TDC;
class TLabel;
class TMemoryDC;
class TPrintDC;

class LabelPrinterDC {
public:
  explicit LabelPrinterDC(TLabel& label);
  ~LabelPrinterDC();
  LabelPrinterDC(const LabelPrinterDC&) = delete;
  LabelPrinterDC& operator=(const LabelPrinterDC&) = delete;

  TDC& dc() const { return *dc_; }
  // The printer context, null for the memory stand-in.
  TPrintDC* printDC() const { return printDC_; }
  // The printer's device name, empty without a printer.
  const QString& deviceName() const { return deviceName_; }

private:
  std::unique_ptr<TPrintDC> ownPrintDC_;
  std::unique_ptr<TMemoryDC> memoryDC_;
  TPrintDC* printDC_ = nullptr;
  TDC* dc_ = nullptr;
  QString deviceName_;
};
