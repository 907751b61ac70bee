#pragma once
// A label object: something drawn on the label (a text, a barcode, a picture ...). The base class
// holds what every object shares with the label's data: the variable it shows, the second
// variable some objects carry, and the flags the printer and the print run read. Linking an
// object to a variable raises the variable's use count; unlinking or deleting lowers it.

#include "outside/common/TVoraContents.h"

#include <QByteArray>

#include <cstdint>

class TLabel;
class TVar;

class TObject {
public:
  // Objects of this status do not count as showing their variable.
  static constexpr int kStatusNotShowing = 2;

  explicit TObject(TLabel* label);
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject();

  // Printed by the printer itself as a resident element (a text in a printer font, a printer
  // barcode); the kinds of object set bPrinterElement from their settings.
  virtual bool IsInternal() const { return bPrinterElement; }

  // Shows a variable's text as the object's contents (functions and dialogs give -1, -1); the
  // kinds of object lay it out.
  virtual void SetCurrentValue(TVoraContents& /*text*/, int /*first*/, int /*second*/) {}

  TLabel* GetLabel() const { return Label; }
  QByteArray GetName() const { return Name; }

  // The variable the object shows; relinking moves the use count from the old one to the new one.
  TVar* GetVar() const { return Var; }
  void SetVar(TVar* var);
  // A second variable that some objects carry; it does not count as a use.
  TVar* GetSecondVar() const { return SecondVar; }
  void SetSecondVar(TVar* var) { SecondVar = var; }

  QByteArray Name;
  std::int32_t Status = 0;
  // Stored in the record: the object is printed with a fixed value resident in the printer, and
  // the printer counts the object's variable itself.
  bool bFixedElement = false;
  bool bPrinterIncrement = false;
  bool bPrinterElement = false;

private:
  TLabel* Label;
  TVar* Var = nullptr;
  TVar* SecondVar = nullptr;
};
