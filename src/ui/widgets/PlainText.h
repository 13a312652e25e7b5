#pragma once
// Outside text (names and lines from the server or other players) where Qt
// would guess at rich text: a tool tip made of it shows it as typed.

#include <QString>

// A tool tip that shows text exactly, markup characters included.
QString PlainToolTip(const QString &text);
