#pragma once
// A main-window fixture on the sample data set: the set written into a
// temporary folder and opened in the stores before the window is made, and
// its English texts in the window's game state. loaded says whether all of
// it worked. The window goes before the folder.

#include "MainWindowFixture.h"
#include "SampleStores.h"

#include <QString>
#include <QTemporaryDir>

namespace SampleMainWindowParts {

// A base, so that the stores are open when the main window is made.
struct OpenedStores
{
    OpenedStores() : opened(SampleStores::WriteAndOpen(Folder())) {}
    QString Folder() const { return data.filePath(QStringLiteral("gamedata")); }

    QTemporaryDir data;
    bool opened;
};

} // namespace SampleMainWindowParts

struct SampleMainWindow : SampleMainWindowParts::OpenedStores, MainWindowFixture
{
    SampleMainWindow() : loaded(opened && SampleStores::LoadTexts(*state, Folder())) {}

    bool loaded;
};
