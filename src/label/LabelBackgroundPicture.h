#pragma once
// A label's background picture: a picture object outside the object list, drawn under the objects on
// the screen while the switch is on and on the printer when it is to be printed too; the clip switch
// keeps it within the label. It is embedded in the label file or comes from a file, and is placed
// for the label's size by its placement. The label is built on it; the label's painting draws it and
// its file tail reads and writes it.

#include <QByteArray>

#include <memory>

class TObject;

class LabelBackgroundPicture {
public:
  enum BgPicPlacementMode { BgPicCentred = 1, BgPicStretched = 3, BgPicFitted = 4 };

  LabelBackgroundPicture();
  LabelBackgroundPicture(const LabelBackgroundPicture&) = delete;
  LabelBackgroundPicture& operator=(const LabelBackgroundPicture&) = delete;
  ~LabelBackgroundPicture();

  bool HasBgPicture() const { return bBgPicture; }
  void SetBgPicture(bool on) { bBgPicture = on; }
  bool PrintsBgPicture() const { return bPrintBgPicture; }
  void SetPrintBgPicture(bool on) { bPrintBgPicture = on; }
  bool ClipsBgPicture() const { return bBgClip; }
  void SetClipBgPicture(bool on) { bBgClip = on; }
  TObject* GetBgPictureObject() const { return BgPicture.get(); }
  void SetBgPictureObject(std::unique_ptr<TObject> picture);
  int GetBgPicturePlacement() const { return BgPicPlacement; }
  void SetBgPicturePlacement(int placement) { BgPicPlacement = placement; }
  bool IsBgPictureEmbedded() const { return bBgPicEmbedded; }
  void SetBgPictureEmbedded(bool on) { bBgPicEmbedded = on; }
  // The file the background picture comes from when it is not embedded.
  const QByteArray& GetBgPictureFile() const { return BgPicFile; }
  void SetBgPictureFile(const QByteArray& file) { BgPicFile = file; }

protected:
  // The label's file tail reads these in place.
  bool bBgPicture = false;
  bool bPrintBgPicture = false;
  bool bBgClip = true;
  std::unique_ptr<TObject> BgPicture;
  bool bBgPicEmbedded = false;
  int BgPicPlacement = 0;
  QByteArray BgPicFile;
};
