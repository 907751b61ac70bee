#pragma once
// How the wizard sees the structure of a text file: the detection that proposes delimited or fixed
// width and the separator, and the splitter of one delimited line into its items.

#include "servers/textsource/MorvaneProps.h"

// The separators the detection tries, in this order; a space is only read from a schema.
inline constexpr char16_t kDetectedSeparators[] = {u'\t', u';', u','};

// Runs once per wizard state: looks at the first eleven lines. Lines all as long as the first are
// fixed width (one line and no line too). Otherwise the file is delimited by the first candidate that
// occurs in every non-empty line as often as in the first line, else by the most frequent one ("," when
// none occurs).
void DetectFileType(TMorvaneProps& props);

// The items of a line. A qualifier toggles quoting and is dropped; inside an item (not at its first
// character) two qualifiers in a row are one. A separator outside quotes ends an item; one at the end of
// the line adds no empty item, and an empty line has none. A null qualifier quotes nothing.
QStringList SplitLine(QStringView line, QChar separator, QChar qualifier);

enum class SplitMode { Items, Widths };
// Items: the state's item list becomes the line's items. Widths: every item measures its column
// (TMorvaneProps::AddField with the item's number as the column).
void SplitLine(TMorvaneProps& props, SplitMode mode, QStringView line);
