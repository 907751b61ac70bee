#pragma once
// Control ids of the label set-up's pages, as the dialog templates of the language module number
// them.

namespace labelsetup {
inline constexpr int kDefaultPrinter = 204;
inline constexpr int kAutomatic = 989;
inline constexpr int kSheets = 1486;
inline constexpr int kPageHeight = 121;
inline constexpr int kPageWidth = 120;
inline constexpr int kBothSides = 205;
inline constexpr int kGapX = 213;
inline constexpr int kGapY = 214;
inline constexpr int kAcross = 215;
inline constexpr int kDown = 216;
inline constexpr int kLabelWidth = 218;
inline constexpr int kLabelHeight = 219;
inline constexpr int kLeftMargin = 872;
inline constexpr int kRightMargin = 873;
inline constexpr int kTopMargin = 874;
inline constexpr int kBottomMargin = 875;
inline constexpr int kRadiusX = 231;
inline constexpr int kRadiusY = 232;
inline constexpr int kPortrait = 150;
inline constexpr int kLandscape = 151;
inline constexpr int kStockType = 883;
inline constexpr int kStockName = 884;
inline constexpr int kLinked = 885;
inline constexpr int kDescription = 886;
inline constexpr int kStockStatus = 888;
inline constexpr int kStockManagement = 889;
inline constexpr int kReloadStock = 890;
inline constexpr int kMerge = 893;
inline constexpr int kKeep = 894;
inline constexpr int kPrinterList = 117;
inline constexpr int kRotated = 1378;
inline constexpr int kPrinterSetup = 118;
inline constexpr int kPaperList = 126;
inline constexpr int kUnitButton = 128;
inline constexpr int kLabelButton = 227;
inline constexpr int kPageOutline = 1379;
inline constexpr int kLayoutPicture = 1380;
inline constexpr int kLayoutNote = 1478;
// The captions of the page-size edits.
inline constexpr int kPageCaptions[] = {1487, 1488, 27120, 27121};
// Pictures of the module: the page outline's and the first of the four layout pictures.
inline constexpr int kOutlineBitmap = 1582;
inline constexpr int kFirstLayoutBitmap = 1584;
inline constexpr int kProgramIcon = 1002;
}  // namespace labelsetup
