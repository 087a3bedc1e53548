#pragma once

#include <QString>

// Where the program keeps the files it writes (Data/, Logs/, Tasks/, vexilor.ini, the notebooks,
// msgpad.txt). A portable copy keeps them beside the executable. An installed copy (the marker
// file "vexilor.installed" beside the executable), or one whose folder cannot be written, keeps
// them in dataFolder, the user's own. The files the program only reads (Lang/, Sounds/, Help/)
// stay beside the executable either way. Both folders end in '/'.
QString programFolderFor(const QString &executableFolder, const QString &dataFolder);
