/*
 * Builds pictures from a type code and duplicates existing ones without slicing them. NewPicture
 * goes by the code, while CopyPicture ignores the Type field and goes by the object's dynamic
 * type, then lets copyAs run the copy constructor of that class.
 */
#include "variables/NewPicture.h"

#include "variables/TBinaryPicture.h"
#include "variables/TDatePicture.h"
#include "variables/TFPPicture.h"
#include "variables/TListPicture.h"
#include "variables/TMoneyPicture.h"
#include "variables/TTimePicture.h"

#include <typeinfo>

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

namespace {

template <class Picture>
std::unique_ptr<TPicture> copyAs(const TPicture& source) {
  // The downcast is unchecked, so the caller must have established the dynamic type of source
  // first.
  return std::make_unique<Picture>(static_cast<const Picture&>(source));
}

}  // namespace

std::unique_ptr<TPicture> CopyPicture(const TPicture& source) {
  const std::type_info& type = typeid(source);
  if (type == typeid(TDatePicture))
    return copyAs<TDatePicture>(source);
  if (type == typeid(TTimePicture))
    return copyAs<TTimePicture>(source);
  if (type == typeid(TFPPicture))
    return copyAs<TFPPicture>(source);
  if (type == typeid(TMoneyPicture))
    return copyAs<TMoneyPicture>(source);
  if (type == typeid(TListPicture))
    return copyAs<TListPicture>(source);
  if (type == typeid(TBinaryPicture))
    return copyAs<TBinaryPicture>(source);
  // The matches above are exact, so a class derived from one of them also ends here and is copied
  // as a plain TPicture; a new picture class needs its own test above.
  return copyAs<TPicture>(source);
}
