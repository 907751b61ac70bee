#include "variables/NewPicture.h"

#include "variables/TBinaryPicture.h"
#include "variables/TDatePicture.h"
#include "variables/TFPPicture.h"
#include "variables/TListPicture.h"
#include "variables/TMoneyPicture.h"
#include "variables/TTimePicture.h"

std::unique_ptr<TPicture> NewPicture(int type) {
  switch (type) {
  case PictureDate:
    return std::make_unique<TDatePicture>();
  case PictureTime:
    return std::make_unique<TTimePicture>();
  case PictureFloat:
    return std::make_unique<TFPPicture>();
  case PictureMoney:
    return std::make_unique<TMoneyPicture>();
  case PictureList:
    return std::make_unique<TListPicture>();
  case PictureBinary:
    return std::make_unique<TBinaryPicture>();
  default:
    return std::make_unique<TPicture>();
  }
}
