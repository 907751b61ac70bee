#pragma once
// The RFID element of a label: the tag type its RFID objects are written to (-1: the label has no
// tag). The driver's tag-type records are not read here yet, so every tag type counts as one the
// driver does not report.

class TLabel;

class TRFIDTag {
public:
  // Message: RFID objects that the tag type cannot serve became ordinary objects.
  static constexpr int kObjectsMadeOrdinary = 5509;

  explicit TRFIDTag(TLabel* owner) : Owner(owner) {}

  int GetID() const { return ID; }
  // Whether any data field of the tag asks to be read and stored; a label without tag has none.
  bool IsReadAndStoreRequired() const { return false; }
  // Turns the RFID objects that the tag type cannot serve into ordinary objects, and reports it.
  void RecheckRFIDObjects();

private:
  int ID = -1;
  TLabel* Owner;
};
