#pragma once
// The places a message text leaves for values: printf's ("%s", "%d", "%5.2f", "%ld") taken in turn,
// and numbered ones ("%1" to "%99") taken by number. "%%" stands for "%". A text is filled whole:
// a place without a value is left empty, so that no placeholder is ever shown.

#include <QString>
#include <QStringList>

// The text with its places filled from values; places stands, when given, for the number of
// places the text has.
QString FillPlaceholders(const QString& text, const QStringList& values, int* places = nullptr);

// Whether the text has a place for a value.
bool HasPlaceholders(const QString& text);
