#pragma once
// TXGraphLoad: the failure of loading a picture object's picture, with the message id as its code
// and a text (mostly the file name). The codes 64, 128 and 256 carry the user's decision about a
// picture file missing while a label is read (ignore, discard, browse for another).

#include "platform/TXOwl.h"

class TXGraphLoad : public TXOwl {
public:
  static constexpr int kFileMissing = 1064;
  static constexpr int kZeroSize = 1513;
  static constexpr int kBadEmbeddedMetaFile = 1581;
  static constexpr int kIgnore = 64;
  static constexpr int kDiscard = 128;
  static constexpr int kBrowse = 256;

  TXGraphLoad(int code, const QString& text) : TXOwl(code, text) {}
};
