#pragma once
// TBitmapOpenDialog: what the picture open dialog shows beside the file list while the user moves
// from file to file, and its way into the clip-art gallery. The selected file is loaded as a
// picture object outside any label: a raster picture shows itself with "W x H" and its colour
// depth ("B&W" or "%d Bit"); a Windows metafile shows itself played at its size on the screen, with
// that size and no second text. A name that is no file, or a picture that cannot be read, empties
// the picture and keeps the texts. Its window is TBitmapOpenDialogWindow (dialogs/ui).
//
// The gallery ("pondrel.ClipArtBrowser") is bound for one Init and at most one Open on the clip-art
// root: the machine-wide "DESTINATION" of the program's key followed by "/ClipArt"; when there is
// none, "ClipArt" in the program's folder if its catalogue is there, else the gallery shipped with
// the program's data ("clipart" in the shipped data folder). A root without its catalogue is reported (detail
// 9044 with the product name, then message 9037) and the gallery is not opened; a bind failure
// goes to the run log only.

#include "platform/TDib.h"
#include "platform/WindowHandle.h"

#include <QString>

#include <array>
#include <memory>
#include <optional>

class TBitmapOpenDialog {
public:
  // The window's caption and its gallery button (control 106) in the language module.
  static constexpr int kCaptionText = 96850;
  static constexpr int kGalleryButtonText = 96851;
  static constexpr int kGalleryButton = 106;
  static constexpr int kCatalogueMissing = 9037;
  static constexpr int kCatalogueMissingDetail = 9044;
  static constexpr int kDesignerOemRow = 10;
  static constexpr const char* kGalleryProgId = "pondrel.ClipArtBrowser";
  static constexpr const char* kCatalogue = "pondrel.def";
  enum Text : int { SizeText = 0, DepthText, kTextCount };

  // Reads the newly selected file's picture; always answers 1.
  int SelectionChange(const QString& path);

  // Runs the gallery over the dialog's window; the path of the picture chosen there, or nothing.
  std::optional<QString> RunGallery(HWND dialog);
  static QString ClipArtRoot();

  // Null while nothing can be shown.
  const TDib* GetPreview() const { return Preview.get(); }
  const QString& GetText(int text) const { return Texts.at(text); }

private:
  std::unique_ptr<TDib> Preview;
  std::array<QString, kTextCount> Texts;
};
