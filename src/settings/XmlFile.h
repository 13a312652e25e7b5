#pragma once
// Reading of the client's own XML files (the options, the settings and the
// hotkeys). A file that is there but cannot be read as XML, or is nested
// deeper than any of them ever is, is logged and moved aside to its name
// with ".damaged" added, so that the next save starts afresh instead of
// overwriting what the player may want back. The nesting is counted before
// the document is built, without recursion: the document parser recurses
// once per level, and a file nested tens of thousands deep would overflow
// the stack at every start.

#include <QString>

class QDomDocument;

namespace XmlFile {

// The files nest four levels at most; this leaves room for hand edits.
constexpr int kMaxDepth = 32;

// Parses the file at path into document. False when it is missing or
// unreadable, damaged (then moved aside), or its root is not named root.
bool Read(const QString &path, const QString &root, QDomDocument &document);

} // namespace XmlFile
