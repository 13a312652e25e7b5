#pragma once
// What the local test server shows a player who has entered, for the
// account windows: the death window (with or without a text, the text
// following later), a human check and its restart, the gold transfer and
// name change openings, or a list of worlds to move to, whose transfer
// request is answered with an error. Message contents (opcode and fields,
// no frame).

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>

namespace AccountScene {

enum class Kind { None, Death, DeathWithText, HumanCheck, GoldTransfer, ChangeName, Transfer };

// "death", "death-text", "human-check", "gold", "name", "transfer"; None
// for anything else.
Kind FromName(const QString &name);
QStringList Names();

// The messages sent right after entering.
QVector<QByteArray> Opening(Kind kind);
// The message sent a while later; empty for none.
QByteArray FollowUp(Kind kind);
// The answer to a transfer request (0xdc); empty for none.
QByteArray TransferAnswer(Kind kind);

QByteArray DeathWindow(std::uint32_t countdownMs, const QByteArray &text);  // empty text: none
QByteArray DeathText(const QByteArray &text);
QByteArray HumanCheck(std::uint16_t number, std::uint32_t limitMs);
QByteArray HumanCheckTime(std::uint32_t limitMs);

struct TransferWorld
{
    std::uint16_t id = 0;
    QByteArray name;
    QByteArray country;
    std::uint8_t kind = 1;
};
QByteArray TransferList(const QVector<TransferWorld> &worlds);
QByteArray TransferError(std::uint32_t textId);

// Text ids the scene uses; the sample data set holds them.
constexpr std::uint32_t kTransferRefusedText = 4643;

} // namespace AccountScene
