#include "variables/NewPicture.h"

std::unique_ptr<TPicture> NewPicture(int type) {
  auto picture = std::make_unique<TPicture>();
  picture->Type = type >= PictureDate && type <= PictureBinary ? type : PicturePlain;
  return picture;
}
