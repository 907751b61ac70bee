#pragma once
// The variable-kind preset that the object wizards (text, paragraph and barcode) read when they
// open for a new variable object: 1 prompted, 2 counter, 3 date, 4 time, 5 database field,
// 6 linked variables. kNoVariableType, or any other value, presets nothing. The design view's
// variable-kind tools set it; it keeps its value until the next of them.

inline constexpr int kNoVariableType = -1;
extern int CurrentVariableType;
