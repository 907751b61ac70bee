#pragma once
// The test of one value against a GS1 application identifier before the GS1-128 function
// encodes it.

#include "outside/common/TVoraContents.h"

class TAppID;
class TLabel;
class TVar;

enum TAppIDCheckError : int {
  AppIDValueRefused = 1580,
  AppIDNotNumeric = 15003,
  AppIDVarParams = 1095,
  AppIDDescription = 7609,
  AppIDNumericHint = 1159,
  AppIDLengthHint = 1579,
  AppIDDateHint = 96301,
  AppIDCharacterSetHint = 96302,
};

// 0 when value, supplied by var for app with the function entry's multiplier, may be encoded;
// AppIDValueRefused with the reasons queued in ExtVoraError when it may not. Beyond the numeric and
// length rules of the entry, GS1's rules of the data hold: the date identifiers (11) to (17) take
// an existing date YYMMDD (day 00 allowed), and alphanumeric identifiers take only GS1's character
// set 82. Every value passes while the label is exported to a keyboard terminal or the form program.
int CheckAppID(TLabel& label, const TAppID& app, const TVoraContents& value, TVar& var, int multiplier);
