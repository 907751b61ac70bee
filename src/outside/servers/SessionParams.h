#pragma once
// The parameter kinds the database session's automation members declare.

#include "platform/AutoObject.h"

namespace sessionparams {

inline const AutoParam kLong = AutoIn(AutoType::Long);
inline const AutoParam kText = AutoIn(AutoType::String);
inline const AutoParam kOutText = AutoOut(AutoType::String);

}  // namespace sessionparams
