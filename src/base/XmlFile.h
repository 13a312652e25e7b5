#pragma once
// The player's XML files (options, settings, hotkeys and the like), read and
// saved the same way. Reading takes the whole file or nothing: a missing,
// unreadable or malformed file, or one whose root element has another name,
// gives false and leaves the caller's defaults. A file that is there but
// not well-formed, or nested deeper than any of them ever is, is logged and
// moved aside to its name with ".damaged" added, so the next save starts
// afresh instead of overwriting what the player may want back. The nesting
// is counted before the document is built, without recursion: the document
// parser recurses once per level, and a file nested tens of thousands deep
// would overflow the stack at every start. Saving replaces the file as a
// whole through QSaveFile, so a failed write or commit leaves the old file
// and reports false.

class QDomDocument;
class QString;

namespace XmlFile {

// The files nest four levels at most; this leaves room for hand edits.
constexpr int kMaxDepth = 32;

bool Read(const QString &path, const QString &root, QDomDocument &document);

// A new document with the XML declaration and an empty root element.
QDomDocument Create(const QString &root);

// Writes document indented by one space. Carriage returns inside texts are
// dropped rather than kept as character references, and so are U+FFFE and
// U+FFFF, which no XML file may hold.
bool Save(const QString &path, const QDomDocument &document);

} // namespace XmlFile
