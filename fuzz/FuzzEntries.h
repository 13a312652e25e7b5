#pragma once
// The entry points the fuzz targets and the corpus replay test share: each
// takes one input as the outside world would hand it to the client (bytes
// on the game connection, one message, one data file) and must return
// without crashing, hanging or running out of memory. SetUp prepares the
// process once: an offscreen application in a working folder of its own
// with the sample data set, a game state and a main window, as in play.

#include <cstddef>
#include <cstdint>

namespace FuzzEntries {

using Entry = int (*)(const std::uint8_t *data, std::size_t size);

struct Target
{
    const char *name;  // also the folder of its corpus
    Entry run;
};

void SetUp();

// Bytes the game server sends, through the frame assembler, the receive
// pump and the dispatcher.
int Frames(const std::uint8_t *data, std::size_t size);
// One message's content (opcode and fields) handed to the dispatcher.
int Dispatch(const std::uint8_t *data, std::size_t size);
// An uncompressed map description after its opcode.
int MapDescription(const std::uint8_t *data, std::size_t size);
// One data file each, read by its own reader.
int ItemTypes(const std::uint8_t *data, std::size_t size);
int ItemInfo(const std::uint8_t *data, std::size_t size);
int Conditions(const std::uint8_t *data, std::size_t size);
int Sprites(const std::uint8_t *data, std::size_t size);
int Images(const std::uint8_t *data, std::size_t size);
int Spells(const std::uint8_t *data, std::size_t size);
int Monsters(const std::uint8_t *data, std::size_t size);
int Texts(const std::uint8_t *data, std::size_t size);

// Every target, by name; ends with a null name.
const Target *Targets();
Entry Find(const char *name);

} // namespace FuzzEntries
