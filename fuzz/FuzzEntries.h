#pragma once
// The entry points the fuzz targets and the corpus replay test share: each
// takes one input as the outside world would hand it to the client (bytes
// on the game connection, one message, one file) and must return without
// crashing, hanging or running out of memory. SetUp prepares the process
// once: an application in a working folder of its own with the sample data
// set, and stand-ins for every connection (FuzzProcess.h).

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

// A whole session as play has it: the client made as start-up makes it,
// a world entered (hello and key exchange), then each record of the input
// (u32 little-endian size, then that many bytes of message content) sent
// as one frame; after each frame a pass of the main loop and one painted
// frame of the game view. The input ends early when the connection does;
// then the player goes offline, the creatures are cleared and the client
// is taken down.
int Lifecycle(const std::uint8_t *data, std::size_t size);
// Bytes the game server sends, through the frame assembler, the receive
// pump and the dispatcher, until the connection ends.
int Frames(const std::uint8_t *data, std::size_t size);
// One message's content (opcode and fields) handed to the dispatcher.
int Dispatch(const std::uint8_t *data, std::size_t size);
// A map description after its opcode, sent compressed as the server does.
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
// The player's files, read as start-up reads them: the options file, the
// settings file with the language, and the hotkeys file.
int Options(const std::uint8_t *data, std::size_t size);
int Language(const std::uint8_t *data, std::size_t size);
int Hotkeys(const std::uint8_t *data, std::size_t size);

// Every target, by name; ends with a null name.
const Target *Targets();
Entry Find(const char *name);

} // namespace FuzzEntries
