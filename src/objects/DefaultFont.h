#pragma once
// The fields a new object font starts with, besides its height and face: normal weight, the default
// character set, TrueType output precision, clipping with font association off, draft quality and
// variable pitch.

#include "platform/GdiTypes.h"

inline void SetDefaultFontFields(LOGFONT& font) {
  font.lfWeight = 400;
  font.lfCharSet = 1;
  font.lfOutPrecision = 4;
  font.lfClipPrecision = 0x20;
  font.lfQuality = 1;
  font.lfPitchAndFamily = 2;
}
