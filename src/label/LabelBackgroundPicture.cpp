// The background picture's owner: the picture object is deleted with it.
#include "label/LabelBackgroundPicture.h"

#include "objects/TObject.h"

LabelBackgroundPicture::LabelBackgroundPicture() = default;

LabelBackgroundPicture::~LabelBackgroundPicture() = default;

void LabelBackgroundPicture::SetBgPictureObject(std::unique_ptr<TObject> picture) { BgPicture = std::move(picture); }
