#pragma once
// The gallery server's automation object "pondrel.ClipArtBrowser" (interface IClipArtBrowser):
//   1 Init(nLangID, nOEM, sRootDir): keeps the language index, the OEM row and the clip-art root,
//     makes the data module on the first call, sets the dictionary's language and the help file;
//   2 Open(Parent, sFileName): shows the gallery over the window Parent; 1 with the chosen picture's
//     path in sFileName, or 0 with sFileName untouched when the user cancelled.
// Open before Init fails. A failure of either member reaches the client as AutoError ServerFailure
// with its message; nothing is shown. Without a gallery window (none installed: no widgets, or
// nobody to answer) Open answers as on Cancel. A path is given back only when it lies in the
// clip-art root.

#include "platform/AutoObject.h"
#include "platform/WindowHandle.h"
#include "servers/gallery/TDM.h"

#include <functional>
#include <memory>
#include <optional>

// What the gallery window needs of one Open.
struct GalleryRequest {
  HWND owner = 0;
  TDictionary* dictionary = nullptr;
  int oemRow = 0;
  int languageIndex = 0;
  QString rootFolder;
  QString helpFile;
};

class TClipArtBrowser : public AutoMemberTable {
public:
  static constexpr const char* kProgId = "pondrel.ClipArtBrowser";
  static constexpr int kInitId = 1;
  static constexpr int kOpenId = 2;

  // Shows the gallery modally; the chosen path, or nothing on Cancel.
  using Gallery = std::function<std::optional<QString>(const GalleryRequest&)>;
  static void SetGallery(Gallery gallery);

  TClipArtBrowser();

  // The data module; null before the first Init.
  const TDM* DataModule() const { return dm_.get(); }
  const QString& HelpFile() const { return helpFile_; }

  void Init(int languageIndex, int oemRow, const QString& rootFolder);
  std::optional<QString> Open(HWND owner);

private:
  int languageIndex_ = 0;
  int oemRow_ = 0;
  QString rootFolder_;
  QString helpFile_;
  std::unique_ptr<TDM> dm_;
};

// Whether the path lies inside the folder, once both are resolved (links and ".." followed).
bool IsInsideFolder(const QString& path, const QString& folder);
