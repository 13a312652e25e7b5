#pragma once
// The marks file of one map area, data/korvalithe.mrk for area 1 and
// data/korvalithe_<area>.mrk for the others (the area id in unsigned
// decimal): an XML document in UTF-8, indented by 2, whose root "Marks"
// holds one "Mark" per mark, in position order, with the attributes "Id",
// "Type", "X", "Y", "Z" (decimal) and "Description", in that order.
// Serials, revisions and the area id are not in it.
//
// Read as a stream, so that no nesting can exhaust the stack; any thread.
// Written through a save file without the direct-write fallback, so a
// failed write leaves the old file as it was.

#include "minimap/MinimapMark.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace MinimapMarksFile {

QString PathFor(int areaId);

// False when the file cannot be opened (there may be none), is not
// well-formed XML (logged; illFormed, when given, is then set) or its root
// is not "Marks". Every element inside the root counts as a mark;
// attributes that are missing or not decimal numbers read as 0, numbers
// are cut to their field's width.
bool Read(const QString &path, std::vector<MinimapMarkEntry> &marks, bool *illFormed = nullptr);
// Renames the file to its name with ".damaged" added, replacing an older
// such copy; false when it could not be moved.
bool KeepAside(const QString &path);

QByteArray Encode(const std::vector<MinimapMarkEntry> &marks);
// Makes data/ when it is missing, then writes; true once committed.
bool Write(const QString &path, const std::vector<MinimapMarkEntry> &marks);

} // namespace MinimapMarksFile
