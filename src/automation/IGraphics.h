#pragma once
// IGraphics: the automation interface of pictures: IObject's members 1-23, then the picture's own
// at 24-30 (FileName, HorzMirror, VertMirror, OnMemoryCard, ResizeMode, Load, ImageType). Load
// answers -1 for a file that does not load, the picture staying as it was. The label keeps owning
// the picture.

#include "automation/IObject.h"

class TGraphics;

class IGraphics : public IObject {
public:
  explicit IGraphics(TGraphics& picture);
};
