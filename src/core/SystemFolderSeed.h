#pragma once
// The user's system folder follows the shipped data files: a new (missing or empty) folder gets every
// shipped file and folder; later, a shipped file new to the folder is copied, and a copy the user has
// not changed since it was made is replaced when the installation ships another version of it. A copy
// the user changed, or removed, stays so. A folder with content but no record of copies was made by
// hand (or by a version before the record) and is left alone, unless it holds only unchanged shipped
// copies: a first start stopped while it seeded the folder left it, and the next start finishes it.
// The record is written before the first copy, so that a stopped seed always leaves one.
//
// What was copied is recorded in the folder's list of shipped copies (kSeedList): one line per file,
// the SHA-256 of the copy in hex, two blanks and its path below the folder ("printers/x.ini"). A copy
// whose content still has the recorded sum is the user's unchanged one.

#include <QString>

inline constexpr const char* kSeedList = ".shipped";

// Brings systemFolder up to shippedFolder (made when missing), holding the lock file
// "<systemFolder>.seeding" meanwhile: a program that starts while another seeds the folder waits
// for it. Each file is written under a temporary
// name and renamed into place. Returns false when a missing or replaceable copy could not be made;
// every failure is written to the run log, and a folder that cannot be made or written (a home that
// is read-only or missing) is named with the system's reason in problem.
bool SeedSystemFolder(const QString& systemFolder, const QString& shippedFolder, QString* problem = nullptr);
// The same from the program's shipped data files.
bool SeedSystemFolder(const QString& systemFolder, QString* problem = nullptr);
