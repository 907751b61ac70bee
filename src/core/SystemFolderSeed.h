#pragma once
// A fresh user starts with a working system folder: when it is missing or empty, it is filled with the
// shipped data files.

#include <QString>

// Copies every file of shippedFolder into systemFolder when systemFolder does not exist or holds no
// entries; a folder with any content is left alone. Each file is written under a temporary name and
// renamed into place. Returns false when the folder needed seeding and could not be filled completely.
bool SeedSystemFolder(const QString& systemFolder, const QString& shippedFolder);
// The same from the program's shipped data files.
bool SeedSystemFolder(const QString& systemFolder);
