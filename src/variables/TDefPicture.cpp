#include "variables/TDefPicture.h"

std::vector<TDefPicture> DefPictures;
