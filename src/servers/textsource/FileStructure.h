#pragma once
// How the wizard sees the structure of a text file: the detection that proposes delimited or fixed
// width and the separator, and the splitter of one delimited line into its items.

#include "outside/database/TextLayoutDetection.h"
#include "servers/textsource/MorvaneProps.h"

// Runs once per wizard state: the state's layout becomes what its lines say (DetectTextLayout); a
// file of fixed width keeps the state's separator.
void DetectFileType(TMorvaneProps& props);

// The items of a line. A qualifier toggles quoting and is dropped; inside an item (not at its first
// character) two qualifiers in a row are one. A separator outside quotes ends an item; one at the end of
// the line adds no empty item, and an empty line has none. A null qualifier quotes nothing.
QStringList SplitLine(QStringView line, QChar separator, QChar qualifier);

enum class SplitMode { Items, Widths };
// Items: the state's item list becomes the line's items. Widths: every item measures its column
// (TMorvaneProps::AddField with the item's number as the column).
void SplitLine(TMorvaneProps& props, SplitMode mode, QStringView line);
