// The file targets: every game data file through its own reader, and the
// player's files through the options and hotkeys readers.
#include "FuzzEntries.h"

#include "FuzzProcess.h"

#include "bestiary/BestiaryDatabase.h"
#include "core/GameState.h"
#include "core/OptionsFile.h"
#include "data/ConditionTypeTable.h"
#include "data/ImageArchive.h"
#include "data/ItemTypeDatabase.h"
#include "data/SpellTable.h"
#include "data/SpriteStore.h"
#include "data/TextTable.h"
#include "settings/HotkeySets.h"

#include <QDir>
#include <QFile>

namespace FuzzEntries {
namespace {

using FuzzProcess::Folder;

void WriteFile(const QString &path, const std::uint8_t *data, std::size_t size)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(reinterpret_cast<const char *>(data), qint64(size));
}

// A fresh folder holding only this input under the reader's file name.
QString WriteInput(const char *folderName, const char *fileName, const std::uint8_t *data, std::size_t size)
{
    const QString folder = Folder(folderName);
    QDir().mkpath(folder);
    WriteFile(folder + QLatin1Char('/') + QLatin1String(fileName), data, size);
    return folder;
}

// The sample item types with a fuzzed companion list beside them.
QString ItemInfoFolder()
{
    static const QString folder = [] {
        const QString f = Folder("iteminfo");
        QDir().mkpath(f);
        QFile::copy(Folder("gamedata/korvalithe.dat"), f + QStringLiteral("/korvalithe.dat"));
        return f;
    }();
    return folder;
}

// The player's files of a first start, written once: an input replaces one
// of them and the others stay as the client wrote them.
void WritePlayerFiles()
{
    static const bool written = [] {
        QDir().mkpath(QStringLiteral("data"));
        GameState state;
        state.options.Read(state);
        state.options.Write(state);
        state.hotkeys.Save();
        return true;
    }();
    Q_UNUSED(written);
}

// Reads the player's files with one of them replaced by the input, then
// puts the client's own back.
void ReadPlayerFiles(const QString &path, const std::uint8_t *data, std::size_t size)
{
    WritePlayerFiles();
    QFile original(path);
    QByteArray kept;
    if (original.open(QIODevice::ReadOnly))
        kept = original.readAll();
    original.close();
    WriteFile(path, data, size);
    OptionsFile::PreReadFontSize();
    {
        GameState state;
        state.options.Read(state);
        state.hotkeys.Load();
    }
    WriteFile(path, reinterpret_cast<const std::uint8_t *>(kept.constData()), std::size_t(kept.size()));
}

} // namespace

int ItemTypes(const std::uint8_t *data, std::size_t size)
{
    ItemTypeDatabase db(WriteInput("itemtypes", "korvalithe.dat", data, size));
    db.Load();
    return 0;
}

int ItemInfo(const std::uint8_t *data, std::size_t size)
{
    const QString folder = ItemInfoFolder();
    WriteFile(folder + QStringLiteral("/korvalithe.ioi"), data, size);
    ItemTypeDatabase db(folder);
    db.Load();
    return 0;
}

int Conditions(const std::uint8_t *data, std::size_t size)
{
    ConditionTypeTable(WriteInput("conditions", "korvalithe.cod", data, size)).Load();
    return 0;
}

int Sprites(const std::uint8_t *data, std::size_t size)
{
    SpriteStore store(WriteInput("sprites", "korvalithe.spr", data, size));
    if (store.Open()) {
        for (quint32 id = 0; id <= std::min<quint32>(store.GetHighestId(), 64); ++id)
            store.GetPixmap(id);
    }
    return 0;
}

int Images(const std::uint8_t *data, std::size_t size)
{
    ImageArchive archive(WriteInput("images", "korvalithe.oi", data, size));
    if (archive.Open()) {
        for (int id = 0; id < int(std::min<quint32>(archive.GetImageCount(), 64)); ++id)
            archive.GetImage(id);
    }
    return 0;
}

int Spells(const std::uint8_t *data, std::size_t size)
{
    SpellTable(WriteInput("spells", "korvalithe.spe", data, size)).Load();
    return 0;
}

int Monsters(const std::uint8_t *data, std::size_t size)
{
    BestiaryDatabase(WriteInput("monsters", "korvalithe.mob", data, size)).Load();
    return 0;
}

int Texts(const std::uint8_t *data, std::size_t size)
{
    const QString folder = WriteInput("texts", "korvalithe.msg", data, size);
    for (std::uint8_t language = 0; language < 4; ++language)
        TextTable().Load(folder + QStringLiteral("/korvalithe.msg"), language);
    return 0;
}

int Options(const std::uint8_t *data, std::size_t size)
{
    ReadPlayerFiles(OptionsFile::OptionsPath(), data, size);
    return 0;
}

int Language(const std::uint8_t *data, std::size_t size)
{
    ReadPlayerFiles(OptionsFile::SettingsPath(), data, size);
    return 0;
}

int Hotkeys(const std::uint8_t *data, std::size_t size)
{
    ReadPlayerFiles(HotkeySets::FilePath(), data, size);
    return 0;
}

} // namespace FuzzEntries
