/*
 * Refills the global list of default pictures from numbered profile entries, counted from 1:
 * PictureType1, Picture1, JustOutput1 and so on.
 */
#include "variables/TDefPicture.h"

#include "core/DataFileLimits.h"
#include "core/TVoraProfile.h"
#include "platform/CodePages.h"

#include <QFile>

std::vector<TDefPicture> DefPictures;

namespace {

constexpr int kMaxPictureText = 255;

QByteArray PictureKey(const char* name, int n) { return name + QByteArray::number(n); }

}  // namespace

void LoadDefaultPictures(const QString& file) {
  // Clearing first means a reload replaces the list, and pointers or references to earlier
  // elements become invalid.
  DefPictures.clear();
  // Kept in a named local so that the pointer given to the profile stays valid as long as the
  // profile object.
  const QByteArray path = QFile::encodeName(file);
  TVoraProfile pictures("Default pictures", path.constData());
  const int count = CountBoundedByFile(pictures.GetInt("Number of pictures", 0), file, "Pictures");
  for (int n = 1; n <= count; ++n) {
    TDefPicture picture;
    // A missing type reads as 0, and a missing JustOutput as false.
    picture.PictureType = pictures.GetInt(PictureKey("PictureType", n).constData(), 0);
    picture.Picture = CodePages::toWide(
        LimitedText(pictures.GetString(PictureKey("Picture", n).constData(), ""), kMaxPictureText, "Pictures: a picture"));
    picture.bJustOutput = pictures.GetInt(PictureKey("JustOutput", n).constData(), 0) != 0;
    DefPictures.push_back(std::move(picture));
  }
}
