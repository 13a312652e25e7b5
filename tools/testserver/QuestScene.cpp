#include "QuestScene.h"

#include "FieldReader.h"
#include "FieldWriter.h"
#include "ItemsScene.h"

namespace {

constexpr std::uint8_t kUseInContainer = 0x96;
constexpr std::uint8_t kWriteText = 0xa2;
constexpr std::uint8_t kAcceptMission = 0xb3;
constexpr std::uint8_t kNewMissionList = 0xb8;
constexpr std::uint8_t kMissionUpdate = 0x60;
constexpr std::uint8_t kMissionState = 1;
constexpr std::uint8_t kAcceptsLeft = 2;
// The bag slots the three things go to (the first free one when taken).
constexpr std::uint8_t kFirstSlot = 5;

} // namespace

QuestScene::QuestScene(const Types &types, ItemsScene &bag, const QByteArray &writer)
    : m_types(types), m_writer(writer)
{
    // The bag is not open yet: its contents go out when it opens.
    QVector<QByteArray> unsent;
    std::uint8_t slot = kFirstSlot;
    for (const std::uint16_t thing : {types.board, types.book, types.painting})
        bag.GiveToBag(slot++, thing, 1, unsent);
    DealMissions();
}

void QuestScene::DealMissions()
{
    // Each list its own ids, so an accept meant for an old list finds nothing.
    const std::uint32_t base = 900 + 10 * m_lists++;
    m_missions = {
        {base + 1, "Rat hunt", "Hunt %1 rats in the cellar.", 3, 0, 12 + m_lists},
        {base + 2, "Lost letters", "Bring back the %1 letters of the courier.", 8, 0, 3},
        {base + 3, "Wolves at the gate", "Keep the wolves from the gate, %1 nights in a row (%1).", 15, 0, 2},
    };
}

QByteArray QuestScene::Board(std::uint8_t open) const
{
    FieldWriter w;
    w.U8(0xd3).U8(open).U8(m_accepts).U32(kNewListPrice).U16(std::uint16_t(m_missions.size()));
    for (const Mission &m : m_missions)
        w.U32(m.id).Str(m.title).Str(m.description).U16(m.level).U8(m.state).U32(m.value);
    return w.bytes;
}

QByteArray QuestScene::Book() const
{
    return FieldWriter().U8(0xea).U32(m_types.book).Str(m_text).U64(m_date).Str(m_author).bytes;
}

QVector<QByteArray> QuestScene::Accept(std::uint32_t id)
{
    for (Mission &m : m_missions) {
        if (m.id != id || m.state != 0 || m_accepts == 0)
            continue;
        m.state = 1;
        --m_accepts;
        return {FieldWriter().U8(kMissionUpdate).U8(kMissionState).U32(id).U32(m.state).bytes,
                FieldWriter().U8(kMissionUpdate).U8(kAcceptsLeft).U32(m_accepts).U32(0).bytes};
    }
    return {};
}

QVector<QByteArray> QuestScene::Answer(const QByteArray &frame, std::uint64_t now)
{
    if (frame.size() < 13 || m_types.board == 0)
        return {};
    FieldReader r(frame);
    switch (std::uint8_t(frame[12])) {
    case kUseInContainer: {
        const std::uint32_t type = r.Take(4);
        if (!r.ok())
            return {};
        if (type == m_types.board)
            return {Board(1)};
        if (type == m_types.book)
            return {Book()};
        if (type == m_types.painting)
            return {FieldWriter().U8(0x65).U32(m_types.picture).bytes};
        return {};
    }
    case kWriteText: {
        const QByteArray text = r.String();
        if (!r.ok())
            return {};
        // The book keeps the text, signed by its writer; nothing is answered.
        m_text = text;
        m_author = m_writer;
        m_date = now;
        return {};
    }
    case kAcceptMission: {
        const std::uint32_t id = r.Take(4);
        return r.ok() ? Accept(id) : QVector<QByteArray>();
    }
    case kNewMissionList:
        // A new list refills the board the player has open.
        m_accepts = kAccepts;
        DealMissions();
        return {Board(0)};
    default: return {};
    }
}
