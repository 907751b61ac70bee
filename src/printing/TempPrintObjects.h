#pragma once
// The objects a print job adds to its label for its own length: a barcode whose printer draws the
// bars but not their text hands over a text object for that text. CreateTempPrintObjects asks every
// object of the label for them and attaches them; DestroyTempPrintObjects detaches and destroys them,
// so that each variable loses the user its extra object gained. Destroying the helper ends the job's
// objects too, so that a job that stops early leaves its label as it was.

#include <vector>

class TLabel;
class TObject;

class TempPrintObjects {
public:
  TempPrintObjects() = default;
  TempPrintObjects(const TempPrintObjects&) = delete;
  TempPrintObjects& operator=(const TempPrintObjects&) = delete;
  ~TempPrintObjects() { DestroyTempPrintObjects(); }

  void CreateTempPrintObjects(TLabel& label);
  void DestroyTempPrintObjects();

  const std::vector<TObject*>& Objects() const { return objects_; }

private:
  TLabel* label_ = nullptr;
  std::vector<TObject*> objects_;
};
