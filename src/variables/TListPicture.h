#pragma once
// The list picture (type 5): the picture text lists the values allowed, separated by commas; a
// double quote groups an entry that holds commas ("Red,\"Dark, blue\"").

#include "variables/TPicture.h"

class TListPicture : public TPicture {
public:
  TListPicture() { Type = PictureList; }

  // True when the value equals an entry before the first empty one; an empty list allows nothing.
  bool StringOK(const TVoraContents& value) override;
  // Only an empty list is refused, and only when strict.
  bool PictureOK(QString& picture, bool strict) override { return !(strict && picture.isEmpty()); }

  // The entries of the list up to the first empty one.
  QStringList Entries() const;
  // The picture text of the edit validator: the list in brackets.
  QString ValidatorPicture() const { return "[" + Picture + "]"; }
};
