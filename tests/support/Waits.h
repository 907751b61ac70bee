#pragma once
// How long a test waits for what another process does (a server that starts, a script that writes,
// the window manager that frames a window, cupsd that logs a request) or for a window to open: a bound
// that a two-core machine busy with the rest of the suite meets, so that a wait runs out only when
// what it waits for never comes. A wait for it ends as soon as it comes.
inline constexpr int kOutsideWaitMs = 60'000;
