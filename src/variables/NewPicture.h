#pragma once
// Makes the picture of a picture type code.

#include "variables/TPicture.h"

#include <memory>

// A new picture of the type's class (1 date, 2 time, 3 floating point, 4 money, 5 list, 6 binary,
// any other code plain), holding its code in Type.
std::unique_ptr<TPicture> NewPicture(int type);
// A copy of the picture made with the copy constructor of its own class, page slots included.
std::unique_ptr<TPicture> CopyPicture(const TPicture& source);
