#pragma once
// One concrete item: its type, its count and the typed attributes the server
// sent with it (upgrade, rarity, durability, remaining time, texts, gems),
// plus its animation state. Always held by shared pointer; created, changed
// and read on the main thread only.

#include "data/ItemAttribute.h"
#include "data/ItemCellOptions.h"
#include "data/ItemRecord.h"
#include "data/ItemType.h"
#include "data/Thing.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <memory>
#include <vector>

class QPainter;
class QPixmap;

// Attribute ids the client itself reads.
enum ItemAttributeId : quint8 {
    AttrCountdownPaused = 3,
    AttrDurability = 39,
    AttrUpgrade = 45,
    AttrEquipClass = 52,
    AttrRarity = 54,
    AttrOverlay = 56,
    AttrAnimationTrigger = 69,
    AttrRemainingTime = 72,
    AttrText = 89,
};

class Item : public virtual Thing
{
public:
    enum TickResult { Unchanged = 1, FrameChanged = 2, CycleEnded = 3 };

    Item();
    explicit Item(ItemType *type, quint16 count = 1);
    virtual ~Item();
    // Not copied: the map's tick registration belongs to the one item.
    Item(const Item &) = delete;
    Item &operator=(const Item &) = delete;

    // Made as an Item itself, not as a Container or another kind: only such
    // an item may be renewed as any other plain item.
    bool IsPlain() const { return m_plain; }

    // Makes this item what d describes, keeping its storage and its tick
    // registration: for a plain item no one else holds any more. The
    // attribute values are moved out of d. Field by field, so that the
    // attribute list keeps its room; a new field must be reset here (or in
    // ResetTail) too.
    void Renew(ItemRecord &d)
    {
        // Most items have no attributes, before or after: nothing to call.
        const bool attributes = d.attributeCount != 0 || !m_attributes.empty();
        m_type = d.type;
        if (m_tailSet)
            ResetTail();
        m_count = d.count;
        m_frame = 0;
        m_highlighted = 0;
        m_lookByte = d.lookByte;
        if (attributes && !(d.attributeCount == 1 && m_attributes.size() == 1 && TakeNumber(*d.attributes)))
            ReplaceAttributes(d.attributes, d.attributeCount);
    }

    ItemType *GetType() const { return m_type; }
    quint32 GetTypeId() const { return m_type ? m_type->id : 0; }
    quint16 GetCount() const { return m_count; }
    void SetCount(quint16 count) { m_count = count; }
    bool IsStackable() const { return m_type && m_type->stackable; }
    quint8 GetStackClass() const { return m_type ? m_type->stackClass : 5; }
    bool IsContainer() const { return m_type && m_type->IsContainer(); }

    // Readers give 0, an empty string or no value when the item lacks the id.
    // The numeric readers convert between the numeric kinds.
    quint32 GetAttributeValue(quint8 id) const;
    quint64 GetAttributeValue64(quint8 id) const;
    qint32 GetAttributeSigned(quint8 id) const;
    QByteArray GetAttributeBytes(quint8 id) const;
    // The lock mark (attribute 56) is set: the server sends it as a number,
    // bytes may stand for it too; the first byte (a number's lowest) decides.
    bool IsLockMarked() const;
    const gemData *GetAttributeGem(quint8 id) const;
    bool HasAttribute(quint8 id) const { return Find(id) != nullptr; }
    ItemAttributeKind GetAttributeKind(quint8 id) const;
    // In increasing id order.
    const std::vector<ItemAttribute> &GetAttributes() const { return m_attributes; }
    // Setters replace any value held under the id.
    void SetAttributeU32(quint8 id, quint32 value);
    void SetAttributeU64(quint8 id, quint64 value);
    void SetAttributeI32(quint8 id, qint32 value);
    void SetAttributeBytes(quint8 id, const QByteArray &value);
    void SetAttributeGem(quint8 id, const gemData &value);
    void SetAttribute(quint8 id, ItemAttribute::Value value) { Store(id, std::move(value)); }
    // SetAttribute for each of n attributes in turn, their values moved out.
    void TakeAttributes(ItemAttribute *attributes, size_t n);

    // The type's equipment class char, or attribute 52 for class 'R'.
    char GetEquipTypeChar() const;
    // Sprite of that cell and layer in the current frame, 0 when there is none.
    quint32 GetSpriteId(quint8 row, quint8 column, quint8 layer) const;
    // The picture in the current frame (1 x 1 types) or the type's composed
    // picture; not owned, null when there is none.
    const QPixmap *GetPixmap() const;
    // Paints the 38 x 38 item cell at the painter's origin with the display
    // options of the game state; nothing while there is no game state.
    void DrawIcon(QPainter *painter) const;
    void DrawIcon(QPainter *painter, const ItemCellOptions &options) const;
    // The description text with its "%s" replaced by the text attribute, as
    // it stands (the attribute is never read as a format).
    QString FormatDescription(const QString &description) const;

    // Advances the countdown and the animation by elapsedUs microseconds.
    TickResult Tick(quint64 elapsedUs);
    // Tick for the windows that show the item: within one ItemWindowFrame
    // only the first call advances it, later ones give that call's result,
    // so an item shown in two places keeps time. Outside a frame it is Tick.
    TickResult TickInWindowFrame(quint64 elapsedUs);
    bool NeedsTick() const
    {
        // Most items have a still type and no countdown: nothing to look up.
        if (!m_type || (m_type->Frames().size() < 2 && (m_attributes.empty() || !HasAttribute(AttrRemainingTime))))
            return false;
        return NeedsTickLookingUp();
    }

    quint8 GetFrameIndex() const { return m_frame; }
    quint64 GetElapsedUs() const { return m_elapsedUs; }
    // Where the animation starts when the item appears on the map.
    void SetAnimationState(quint8 frame, quint64 elapsedUs)
    {
        m_frame = frame;
        m_elapsedUs = elapsedUs;
        m_tailSet = true;
    }
    quint8 GetHighlighted() const { return m_highlighted; }
    void SetHighlighted(quint8 on) { m_highlighted = on; }
    quint8 GetLookByte() const { return m_lookByte; }
    void SetLookByte(quint8 value) { m_lookByte = value; }

    // Whether the map's tick set holds the item: kept by the map, so that
    // letting go of an item that never ticked looks nothing up.
    bool IsTickRegistered() const { return m_tickRegistered; }
    void SetTickRegistered(bool on) { m_tickRegistered = on; }

protected:
    // For the other kinds of item: they are not plain.
    struct NotPlain
    {
    };
    Item(ItemType *type, quint16 count, NotPlain);

private:
    const ItemAttribute *Find(quint8 id) const
    {
        for (const ItemAttribute &a : m_attributes)
            if (a.id >= id)
                return a.id == id ? &a : nullptr;
        return nullptr;
    }
    void Store(quint8 id, ItemAttribute::Value value);
    // The attributes made the n given, set in their order.
    void ReplaceAttributes(ItemAttribute *attributes, size_t n);
    // The one attribute held made the one given when both are numbers of
    // one kind (the common case of a renewed item): a plain copy.
    bool TakeNumber(const ItemAttribute &given)
    {
        ItemAttribute &held = m_attributes.front();
        const size_t kind = given.value.index();
        if (held.value.index() != kind)
            return false;
        switch (ItemAttributeKind(kind)) {
        case ItemAttributeKind::U32:
            *std::get_if<quint32>(&held.value) = *std::get_if<quint32>(&given.value);
            break;
        case ItemAttributeKind::U64:
            *std::get_if<quint64>(&held.value) = *std::get_if<quint64>(&given.value);
            break;
        case ItemAttributeKind::I32:
            *std::get_if<qint32>(&held.value) = *std::get_if<qint32>(&given.value);
            break;
        default:
            return false;
        }
        held.id = given.id;
        return true;
    }
    // Stores a number under id in the kind already held there (or the given one).
    void StoreNumber(quint8 id, quint64 value, ItemAttributeKind kindIfNew);
    bool NeedsTickLookingUp() const;
    void ResetTail()
    {
        m_elapsedUs = 0;
        m_countdownExtraUs = 0;
        m_countdownShown = 0;
        m_pauseUs = 0;
        m_windowFrame = 0;
        m_windowFrameResult = Unchanged;
        m_tailSet = false;
    }
    void TickCountdown(quint64 elapsedUs);
    void DrawNewPause();

    // What a renewal and the map's tests read comes first: with the shared
    // pointer's counts before it, 64 bytes. The animation's and the
    // countdown's state follows.
    ItemType *m_type = nullptr;
    std::vector<ItemAttribute> m_attributes;  // sorted by id; a handful at most
    quint16 m_count = 1;
    quint8 m_frame = 0;
    quint8 m_highlighted = 0;
    quint8 m_lookByte = 0;
    bool m_plain = true;
    bool m_tickRegistered = false;
    // Some field below may hold other than a new item's value: only then
    // does Renew write them.
    bool m_tailSet = false;
    quint64 m_elapsedUs = 0;
    // Microseconds of the countdown left beyond its whole milliseconds, and
    // the value it belongs to (a new value from outside starts afresh).
    quint64 m_countdownExtraUs = 0;
    quint64 m_countdownShown = 0;
    quint32 m_pauseUs = 0;
    // The window frame that last advanced the item, and what that gave.
    quint32 m_windowFrame = 0;
    quint8 m_windowFrameResult = Unchanged;
};

// One frame of the windows' item ticks (see Item::TickInWindowFrame). The
// first one made opens the frame and closes it when destroyed; one made
// while a frame is open adds nothing. Main thread only.
class ItemWindowFrame
{
public:
    ItemWindowFrame();
    ~ItemWindowFrame();
    ItemWindowFrame(const ItemWindowFrame &) = delete;
    ItemWindowFrame &operator=(const ItemWindowFrame &) = delete;

private:
    bool m_opened;
};

// An item of a known type: a Container for container types (count 1, the
// type's capacity in empty slots), else an Item with the count. Empty when
// the item type database knows no such type.
std::shared_ptr<Item> CreateItem(quint32 typeId, quint16 count);
// The same for a type already looked up.
std::shared_ptr<Item> CreateItem(ItemType &type, quint16 count);
