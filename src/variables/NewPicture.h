#pragma once
// Makes the picture of a picture type code.

#include "variables/TPicture.h"

#include <memory>

// A new picture of the type (1 date, 2 time, 3 floating point, 4 money, 5 list, 6 binary, any
// other code plain). Every type keeps its code in Type; the types whose own classes are not in
// the program yet answer with the plain picture's behaviour.
std::unique_ptr<TPicture> NewPicture(int type);
