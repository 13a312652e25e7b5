/*
 * Holds an item's attributes in a list sorted by id and advances its countdown and animation. The
 * public setters go through Store, which keeps the order that lets Find stop early;
 * ReplaceAttributes reuses the held entries when an item is renewed. Tick runs the countdown first
 * and the frames after it, and both keep part of their state in attributes, so setting one steers
 * the next tick. Window ticks compare a global frame number with the item's own to advance it once
 * per frame.
 */
#include "data/Item.h"

#include "data/Container.h"
#include "data/ItemType.h"
#include "data/ItemTypeDatabase.h"
#include "data/RandomSource.h"
#include "data/SpriteStore.h"

#include <limits>

Item::Item() = default;

Item::Item(ItemType *type, quint16 count) : m_type(type), m_count(count) {}

Item::Item(ItemType *type, quint16 count, NotPlain) : m_type(type), m_count(count), m_plain(false) {}

Item::~Item() = default;

// A change of size stops the build here; adjust the number only after Renew or ResetTail handles
// the new field.
static_assert(sizeof(Item) == 88, "Item::Renew resets every field: add the new one");

ItemAttributeKind Item::GetAttributeKind(quint8 id) const
{
    const ItemAttribute *a = Find(id);
    // A missing id also reports U32; HasAttribute tells the two cases apart.
    return a ? a->Kind() : ItemAttributeKind::U32;
}

quint32 Item::GetAttributeValue(quint8 id) const
{
    const ItemAttribute *a = Find(id);
    if (!a)
        return 0;
    if (const auto *v = std::get_if<quint32>(&a->value))
        return *v;
    if (const auto *v = std::get_if<qint32>(&a->value))
        return quint32(*v);
    // Only the low 32 bits are kept: 4294967297 reads as 1.
    if (const auto *v = std::get_if<quint64>(&a->value))
        return quint32(*v);
    return 0;
}

quint64 Item::GetAttributeValue64(quint8 id) const
{
    const ItemAttribute *a = Find(id);
    if (!a)
        return 0;
    if (const auto *v = std::get_if<quint64>(&a->value))
        return *v;
    if (const auto *v = std::get_if<quint32>(&a->value))
        return *v;
    // Not sign-extended: -1 reads as 4294967295, the same number GetAttributeValue gives.
    if (const auto *v = std::get_if<qint32>(&a->value))
        return quint32(*v);
    return 0;
}

qint32 Item::GetAttributeSigned(quint8 id) const { return qint32(GetAttributeValue(id)); }

QByteArray Item::GetAttributeBytes(quint8 id) const
{
    const ItemAttribute *a = Find(id);
    const auto *v = a ? std::get_if<QByteArray>(&a->value) : nullptr;
    return v ? *v : QByteArray();
}

bool Item::IsLockMarked() const
{
    const ItemAttribute *a = Find(AttrOverlay);
    if (!a)
        return false;
    if (const auto *bytes = std::get_if<QByteArray>(&a->value))
        return !bytes->isEmpty() && bytes->at(0) != 0;
    return quint8(GetAttributeValue(AttrOverlay)) != 0;
}

const gemData *Item::GetAttributeGem(quint8 id) const
{
    const ItemAttribute *a = Find(id);
    // Points into the attribute list, so it must not be kept across a change to the attributes.
    return a ? std::get_if<gemData>(&a->value) : nullptr;
}

void Item::ReplaceAttributes(ItemAttribute *attributes, size_t n)
{
    // Mostly in increasing id order, as the wire sends them: then the list
    // becomes the given one, values moved over those held before.
    for (size_t k = 1; k < n; ++k) {
        // An equal or smaller id would break the sorted order. Ids 5, 3, 5 therefore go through
        // Store one at a time and end as 3, 5, with the last value given for 5.
        if (attributes[k].id <= attributes[k - 1].id) {
            m_attributes.clear();
            return TakeAttributes(attributes, n);
        }
    }
    const ItemAttribute *const given = attributes + n;
    auto held = m_attributes.begin();
    for (; attributes != given && held != m_attributes.end(); ++attributes, ++held) {
        held->id = attributes->id;
        held->value = std::move(attributes->value);
    }
    // Held entries beyond the given ones go; with more given than held, the loop below appends the
    // rest instead.
    if (held != m_attributes.end())
        m_attributes.erase(held, m_attributes.end());
    for (; attributes != given; ++attributes)
        m_attributes.push_back(std::move(*attributes));
}

void Item::Store(quint8 id, ItemAttribute::Value value)
{
    // The wire sends most attributes in increasing id order.
    if (m_attributes.empty() || m_attributes.back().id < id) {
        m_attributes.push_back(ItemAttribute{id, std::move(value)});
        return;
    }
    auto it = m_attributes.begin();
    // Stops at the first id not below the new one, which is either the entry to overwrite or the
    // place to insert before.
    while (it != m_attributes.end() && it->id < id)
        ++it;
    if (it != m_attributes.end() && it->id == id)
        it->value = std::move(value);
    else
        m_attributes.insert(it, ItemAttribute{id, std::move(value)});
}

void Item::TakeAttributes(ItemAttribute *attributes, size_t n)
{
    for (ItemAttribute *a = attributes, *end = attributes + n; a != end; ++a)
        Store(a->id, std::move(a->value));
}

void Item::SetAttributeU32(quint8 id, quint32 value) { Store(id, value); }
void Item::SetAttributeU64(quint8 id, quint64 value) { Store(id, value); }
void Item::SetAttributeI32(quint8 id, qint32 value) { Store(id, value); }
void Item::SetAttributeBytes(quint8 id, const QByteArray &value) { Store(id, value); }
void Item::SetAttributeGem(quint8 id, const gemData &value) { Store(id, value); }

void Item::StoreNumber(quint8 id, quint64 value, ItemAttributeKind kindIfNew)
{
    const ItemAttribute *a = Find(id);
    // A held U32 or I32 keeps its kind, so a countdown that came as U32 stays one; a held value of
    // another kind becomes U64.
    switch (a ? a->Kind() : kindIfNew) {
    case ItemAttributeKind::U32: SetAttributeU32(id, quint32(value)); break;
    case ItemAttributeKind::I32: SetAttributeI32(id, qint32(value)); break;
    default: SetAttributeU64(id, value); break;
    }
}

char Item::GetEquipTypeChar() const
{
    if (!m_type)
        return 0;
    if (m_type->equipClass == 'R')
        return char(GetAttributeValue(AttrEquipClass));
    return m_type->equipClass;
}

quint32 Item::GetSpriteId(quint8 row, quint8 column, quint8 layer) const
{
    // SetAnimationState accepts any frame number, so the index is checked before use.
    if (!m_type || m_frame >= m_type->Frames().size())
        return 0;
    const auto image = m_type->Frames()[m_frame].FindImage(row, column, layer);
    return image ? image->spriteId : 0;
}

const QPixmap *Item::GetPixmap() const
{
    if (!m_type)
        return nullptr;
    if (m_type->rows == 1 && m_type->columns == 1) {
        const quint32 sprite = GetSpriteId(1, 1, 0);
        return sprite ? SpriteStore::Instance().GetPixmap(sprite) : nullptr;
    }
    return m_type->GetPixmap();
}

QString Item::FormatDescription(const QString &description) const
{
    QString text = description;
    // Only the first "%s" is replaced, and one inside the inserted text stays as it is.
    const int at = text.indexOf(QLatin1String("%s"));
    if (at >= 0)
        text.replace(at, 2, QString::fromUtf8(GetAttributeBytes(AttrText)));
    return text;
}

void Item::TickCountdown(quint64 elapsedUs)
{
    const quint64 value = GetAttributeValue64(AttrRemainingTime);
    if (value == 0 || GetAttributeValue(AttrCountdownPaused) == 1)
        return;
    // A value other than the one last stored was set from outside, so the old leftover
    // microseconds do not belong to it.
    if (value != m_countdownShown)
        m_countdownExtraUs = 0;
    // Capped so that the milliseconds times 1000 plus a leftover below 1000 still fit in 64 bits.
    const quint64 maxMs = (std::numeric_limits<quint64>::max() - 1000) / 1000;
    const quint64 precise = qMin(value, maxMs) * 1000 + m_countdownExtraUs;
    quint64 next = 0;
    quint64 extra = 0;
    // From 5000 ms, a tick of 16600 us leaves 4983400 us: 4983 is stored and 400 us carried over,
    // so short ticks lose no time. A tick as long as the rest or longer leaves 0.
    if (elapsedUs < precise) {
        const quint64 left = precise - elapsedUs;
        next = left / 1000;
        extra = left % 1000;
    }
    StoreNumber(AttrRemainingTime, next, ItemAttributeKind::U64);
    m_countdownShown = next;
    m_countdownExtraUs = extra;
}

void Item::DrawNewPause()
{
    if (!m_type)
        return;
    // The type's range is in milliseconds: a drawn 250 is kept as 250000 us.
    m_pauseUs = RandomSource::Integer(m_type->pauseMin, m_type->pauseMax) * 1000u;
}

Item::TickResult Item::Tick(quint64 elapsedUs)
{
    // The countdown, the time and the pause below may change.
    m_tailSet = true;
    // Comes before the early returns so that a still item counts down too; the result tells only
    // about the animation.
    TickCountdown(elapsedUs);
    if (!m_type || m_type->animationMode == 0)
        return Unchanged;
    // Mode 2 plays on demand. A trigger of 1 lets frame 0 advance and is cleared on a later tick,
    // once another frame shows; the cycle then runs on and rests at frame 0.
    if (m_type->animationMode == 2) {
        const quint32 trigger = GetAttributeValue(AttrAnimationTrigger);
        if (m_frame != 0 && trigger == 1)
            StoreNumber(AttrAnimationTrigger, 0, ItemAttributeKind::U32);
        if (m_frame == 0 && trigger == 0)
            return Unchanged;
    }
    m_elapsedUs += elapsedUs;
    const auto &frames = m_type->Frames();
    const int frameCount = int(frames.size());
    if (frameCount < 2)
        return Unchanged;
    int frame = m_frame < frameCount ? m_frame : 0;
    // Pause and duration of frame 0 run on the same clock: with a 300 ms pause and a 100 ms
    // duration, the frame changes at 300 ms, not 400.
    if (frame == 0 && m_elapsedUs < m_pauseUs)
        return Unchanged;
    if (m_elapsedUs < quint64(frames[size_t(frame)].duration) * 1000)
        return Unchanged;

    // Time beyond the duration is dropped, so a long tick does not run through several frames to
    // catch up.
    m_elapsedUs = 0;
    bool ended = false;
    if (++frame >= frameCount) {
        frame = 0;
        ended = true;
    }
    // A frame with duration 1 is stepped over at once; if it is the last one, the cycle ends here
    // at frame 0.
    if (frames[size_t(frame)].duration == 1) {
        if (++frame >= frameCount) {
            m_frame = 0;
            DrawNewPause();
            return CycleEnded;
        }
    }
    m_frame = quint8(frame);
    if (!ended)
        return FrameChanged;
    DrawNewPause();
    return CycleEnded;
}

namespace {

// The open window frame (0: none) and the last one opened; never 0 once
// counted, so that an item's 0 matches no frame.
quint32 g_windowFrame = 0;
quint32 g_lastWindowFrame = 0;

} // namespace

ItemWindowFrame::ItemWindowFrame() : m_opened(g_windowFrame == 0)
{
    if (!m_opened)
        return;
    // After 4294967295 the count wraps to 0, which stands for no frame, so it goes on to 1.
    if (++g_lastWindowFrame == 0)
        ++g_lastWindowFrame;
    g_windowFrame = g_lastWindowFrame;
}

ItemWindowFrame::~ItemWindowFrame()
{
    // A nested object leaves the number alone; clearing it would let items advance twice in the
    // outer frame.
    if (m_opened)
        g_windowFrame = 0;
}

Item::TickResult Item::TickInWindowFrame(quint64 elapsedUs)
{
    if (g_windowFrame == 0)
        return Tick(elapsedUs);
    // A renewed item has its number back at 0, so it ticks afresh even within the same window
    // frame.
    if (m_windowFrame != g_windowFrame) {
        m_tailSet = true;
        m_windowFrame = g_windowFrame;
        m_windowFrameResult = quint8(Tick(elapsedUs));
    }
    return TickResult(m_windowFrameResult);
}

bool Item::NeedsTickLookingUp() const
{
    // The type is used unchecked further down because NeedsTick has already returned for an item
    // without one.
    if (GetAttributeValue64(AttrRemainingTime) != 0 && GetAttributeValue(AttrCountdownPaused) != 1)
        return true;
    if (m_type->Frames().size() < 2)
        return false;
    if (m_type->animationMode == 1)
        return true;
    if (m_type->animationMode == 2)
        return m_frame != 0 || GetAttributeValue(AttrAnimationTrigger) != 0;
    return false;
}

std::shared_ptr<Item> CreateItem(quint32 typeId, quint16 count)
{
    ItemType *type = ItemTypeDatabase::Instance().FindType(typeId);
    return type ? CreateItem(*type, count) : nullptr;
}

std::shared_ptr<Item> CreateItem(ItemType &type, quint16 count)
{
    // The count is not passed on for a container. Either kind keeps a plain pointer to the type,
    // which must outlive the item.
    if (type.IsContainer())
        return std::make_shared<Container>(&type, type.capacity);
    return std::make_shared<Item>(&type, count);
}
