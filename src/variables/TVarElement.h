#pragma once
// What a variable asks of the label's objects that show or carry it. TObject implements it; the
// variables, below the objects, reach them through TLabel::AnyVarElement.

#include <cstdint>

class TVar;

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

protected:
  ~TVarElement() = default;
};
