#pragma once
// Paths of files a label refers to: the search for a referenced file that is not where the label
// says (locally or at a web location), the normalisation of a label name given by a macro or by
// automation, and the picking of one name out of a multi-selection of the open dialog.
//
// File names are case-sensitive: a file is found under its real name, first as given, then by a
// match of its last part without regard to case among the files of its folder.

#include <QString>

// The path of an existing file under its real name: path itself, or the one entry of its folder
// whose name equals path's file name without regard to case (the exact name wins, then the first
// in sorted order). Empty when there is none.
QString FindFileByRealName(const QString& path);

// The first existing candidate for a referenced file, else the last candidate built: the stored
// path; defaultFolder + stored (when stored is relative); defaultFolder + the stored file's name
// (the root folder when defaultFolder is empty; the caller's text is never changed); the label's
// folder + the name; the parent of the label's folder + subFolder + the name.
QString Get2ndFileName(const QString& stored, const QString& labelPath, const QString& subFolder,
                       const QString& defaultFolder);

// As Get2ndFileName, and for a stored web location or a missing file of a label kept at a web
// location: the first web candidate that exists (stored; the label's web folder + the name; that
// folder's subFolder + the name), fetched to a local copy whose path is returned. Empty when no web
// candidate exists or the copy fails. bWebFile receives whether stored is a web location.
QString Get2ndFileNameEx(const QString& stored, const QString& labelPath, const QString& subFolder,
                         const QString& defaultFolder, const QString& labelWebLocation, bool& bWebFile);

// out = path, with ".lbl" appended when path names neither a .lbl nor a .lbt file (any case).
// path itself is left as it is: it is opened afterwards under its real name.
void LabelPathToLower(QString& path, QString& out);

// One name of a multi-selection result: a folder, a zero, the names each ended by a zero, and a
// final zero. A single selection gives the whole text; an index past the last name the folder.
void GetFileName(QString& out, const QString& result, int index);
