#pragma once
// Where the data files shipped with the program lie: the repository's data/ folder for a build that
// runs from its build folder, or the folder named by TANDREL_DATA_DIR.

#include <QString>

namespace ShippedData {

// The shipped data folder, without a trailing slash.
QString folder();
// Its sub-folder with the files of the program's system folder.
QString systemFolder();

}  // namespace ShippedData
