#pragma once
// IGraphics: the automation interface of the picture objects. Its members, in table order
// (FileName, HorzMirror, VertMirror, OnMemoryCard, ResizeMode, Load, ImageType), reach the
// picture's Get_/Set_ accessors and its Load; member ids are the positions in that order, from 1.
// The interface refers to the picture; the label keeps owning it.

#include "platform/AutoObject.h"

class TGraphics;

class IGraphics : public AutoMemberTable {
public:
  explicit IGraphics(TGraphics& picture);

private:
  TGraphics& Picture;
};
