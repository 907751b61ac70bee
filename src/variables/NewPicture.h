#pragma once
// Makes the picture of a picture type code.

#include "variables/TPicture.h"

#include <memory>

// A new picture of the type's class (1 date, 2 time, 3 floating point, 4 money, 5 list, 6 binary,
// any other code plain), holding its code in Type.
std::unique_ptr<TPicture> NewPicture(int type);
