#pragma once
// What the label loader does with a picture object whose record raised TXGraphLoad: the user's
// decision about a missing file (ignore: the object stays with the placeholder "unknown.bmp";
// discard; browse: the user picks another file in the picture file dialog and the object takes it
// at its place and size), and any other failure reported (1064 with the detail 15030) with the
// object dropped.

#include "objects/TXGraphLoad.h"

class TGraphics;

enum class PictureLoadOutcome { Kept, Dropped };

PictureLoadOutcome TakePictureLoadFailure(TGraphics& picture, const TXGraphLoad& failure);
