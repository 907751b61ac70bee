#pragma once
// The binary picture (type 6): a value typed as comma-separated decimal codes ("72,105") stands
// for the characters of those codes modulo 256 ("Hi"), which is what gets printed.

#include "variables/TPicture.h"

class TBinaryPicture : public TPicture {
public:
  TBinaryPicture() { Type = PictureBinary; }

  // Digits and commas only.
  bool StringOK(const TVoraContents& value) override;
  // out = the characters the value stands for; the input picture is not used.
  int SetOutputValue(const TVoraContents& in, TVoraContents& out, TPicture* inputPicture) override;
  // Compares the characters the two values stand for: 1, -1 or 0.
  int CompareValues(const TVoraContents& a, const TVoraContents& b) override;
  // A binary value does not step; the value stays and the answer is success.
  int Increment(TVoraContents& /*value*/, const TIncStep& /*step*/, int /*incType*/) override { return 0; }

  // One character for each item of the value, including an empty first or last one: each item is
  // read as a decimal integer from its start (blanks and a sign first; 0 without digits), mod 256.
  static int MakeString(const TVoraContents& value, TVoraContents& out);
};
