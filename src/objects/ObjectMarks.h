#pragma once
// The small marks the designer draws on objects: the printer-counter mark (32 x 8), the strip of 14
// object marks of 16 x 16 (cell 8 is the lock) and the RFID mark (16 x 16). They are drawn here once,
// on first use, and kept for the life of the program.

#include <QImage>

const QImage& CounterBmp();
const QImage& MultiBmp();
const QImage& RFIDBmp();

// The cell of the strip of object marks.
constexpr int kMultiBmpCells = 14;
constexpr int kMultiBmpCell = 16;
constexpr int kLockCell = 8;
