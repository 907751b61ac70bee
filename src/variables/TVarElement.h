#pragma once
// What variables and functions ask of the label's objects that show or carry their values. TObject
// implements it; the variables and functions, below the objects, reach them through the label
// (TLabel::AnyVarElement, TLabel::ForEachVarElement) and receive them in the functions' element calls.

#include "platform/AutoObject.h"

#include <QByteArray>

#include <cstdint>

class TVar;
class TVoraContents;

class TVarElement {
public:
  // The object is shown (its status is not "not showing").
  virtual bool IsShowing() const = 0;
  // The object shows the variable with that ID (as its variable); it carries it as either variable.
  virtual bool ShowsVariable(std::int32_t id) const = 0;
  virtual bool CarriesVariable(std::int32_t id) const = 0;
  // The printer draws the object itself.
  virtual bool IsInternal() const = 0;
  // The printer keeps the object's variable.
  virtual bool IsPrinterVariable() const = 0;
  virtual TVar* GetVariable() const = 0;
  virtual TVar* GetSecondVariable() const = 0;
  virtual QByteArray GetName() const = 0;
  // The object's automation object, which plug-in functions receive.
  virtual AutoObjectPtr GetUnknown() = 0;
  // Shows a new value of its variable; the page and label index are -1 outside a print run.
  virtual bool SetCurrentValue(const TVoraContents& value, int pageIndex, int labelIndex) = 0;

protected:
  ~TVarElement() = default;
};
