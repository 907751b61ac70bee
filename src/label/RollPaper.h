#pragma once
// A roll printer's pages follow its labels: the rule that both the label set-up's end and a label's
// load apply, so that a label prints the same pages before its save and after.

class TLabel;

// On a roll printer that offers its own size, labels laid out as sheets on the paper the printer
// starts on that leave part of it empty go on that size, the page following the labels.
void PageFollowsLabelOnRoll(TLabel& label);
