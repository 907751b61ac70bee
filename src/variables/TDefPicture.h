#pragma once
// The default pictures of PICTURES.DEF, offered in the picture lists of variables.

#include <QString>

#include <cstdint>
#include <vector>

struct TDefPicture {
  std::int32_t PictureType = 0;
  QString Picture;
  bool bJustOutput = false;  // offered only for output pictures
};

// The program-wide list, filled by the preferences at start-up.
extern std::vector<TDefPicture> DefPictures;

// Empties DefPictures and reads the section "Default pictures" of the file into it. A missing file
// leaves the list empty.
void LoadDefaultPictures(const QString& file);
