// The marks of MinimapStore: three tables (by cell, by server id, by
// serial) that always name the same marks.
#include "minimap/MinimapStore.h"

namespace {

// Takes one code point. Surrogate halves fall between the ranges and are refused, as are 0xfffe,
// 0xffff and the characters below 0x20 other than tab, line feed and carriage return.
bool AllowedInXml(uint ch)
{
    return ch == 0x9 || ch == 0xa || ch == 0xd || (ch >= 0x20 && ch <= 0xd7ff) || (ch >= 0xe000 && ch <= 0xfffd)
        || (ch >= 0x10000 && ch <= 0x10ffff);
}

// The text without control characters, lone surrogates and the two
// non-characters XML 1.0 has no place for.
QString WithoutForbiddenCharacters(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A high half followed by a low half makes a code point from 0x10000 to 0x10ffff, all of
        // them allowed, so the pair is kept unchecked and the low half skipped. A half without its
        // partner fails both branches and is dropped.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out.append(c).append(text.at(i + 1));
            ++i;
        } else if (!c.isSurrogate() && AllowedInXml(c.unicode())) {
            out.append(c);
        }
    }
    return out;
}

MinimapMarkChange Result(uint32_t code)
{
    MinimapMarkChange change;
    change.code = code;
    return change;
}

} // namespace

void MinimapStore::NoteMarksChanged()
{
    // ReplaceMarks sets the revision and the dirty flag itself once it is through, so its calls to
    // Add must leave both alone.
    if (m_replacing)
        return;
    MinimapBlock::Raise(m_marksRevision);
    m_marksDirty = true;
}

// Writes over what the keys held and cleans up nothing: a mark already in the cell would leave its
// id and serial behind in the other two tables, so callers Unstore it first. Id 0 stands for no id
// and gets no entry, since many marks may share it.
void MinimapStore::Store(const MinimapMarkEntry &mark)
{
    m_marksByPosition[mark.position] = mark;
    if (mark.id != 0)
        m_marksById[mark.id] = mark.position;
    m_marksBySerial[mark.serial] = mark.position;
}

// The argument must be a copy, not a reference into m_marksByPosition: the first erase destroys
// the entry there, and the id and serial are still read after it.
void MinimapStore::Unstore(const MinimapMarkEntry &mark)
{
    m_marksByPosition.erase(mark.position);
    if (mark.id != 0) {
        const auto it = m_marksById.find(mark.id);
        if (it != m_marksById.end() && it->second == mark.position)
            m_marksById.erase(it);
    }
    m_marksBySerial.erase(mark.serial);
}

MinimapMarkChange MinimapStore::AddNew(MinimapMarkEntry mark)
{
    // The counter wraps to 0 once UINT64_MAX is given out: that mark is still added, the next new
    // one is refused. Serial 0 is thus never handed out, and Add can read it as "no serial".
    if (m_nextSerial == 0)
        return Result(MinimapMarkChange::NothingDone);  // every serial was given out
    mark.serial = m_nextSerial++;
    Store(mark);
    NoteMarksChanged();
    MinimapMarkChange change = Result(MinimapMarkChange::Added);
    change.hasB = true;
    change.b = mark;
    return change;
}

MinimapMarkChange MinimapStore::Replace(MinimapMarkEntry mark, const MinimapMarkEntry &old)
{
    // Taken over before the comparison, so a different serial alone never counts as a change, and
    // the cell's mark stays reachable by the serial it had.
    mark.serial = old.serial;
    MinimapMarkChange change;
    if (mark == old) {
        change.code = MinimapMarkChange::Unchanged;
        change.hasB = true;
        change.b = old;
        return change;
    }
    const MinimapMarkEntry before = old;  // old lives in the tables
    Unstore(before);
    Store(mark);
    NoteMarksChanged();
    change.code = MinimapMarkChange::Updated;
    change.hasA = true;
    change.a = before;
    change.hasB = true;
    change.b = mark;
    return change;
}

MinimapMarkChange MinimapStore::Move(MinimapMarkEntry mark, const MinimapMarkEntry &known,
                                     const MinimapMarkEntry *onCell)
{
    mark.serial = known.serial;
    if (mark == known) {
        MinimapMarkChange change = Result(MinimapMarkChange::Unchanged);
        change.hasB = true;
        change.b = known;
        return change;
    }
    MinimapMarkChange change;
    // With equal positions onCell is the known mark itself, not one to push aside. Otherwise both
    // marks leave the tables before the new one enters: if id 7 moves from cell A to B, where
    // another mark stands, a is the mark at A, b the one now at B and c the one pushed out.
    if (onCell && known.position != mark.position) {
        change.hasC = true;
        change.c = *onCell;
        Unstore(change.c);
    }
    change.hasA = true;
    change.a = known;
    Unstore(change.a);
    Store(mark);
    NoteMarksChanged();
    change.code = MinimapMarkChange::Updated;
    change.hasB = true;
    change.b = mark;
    return change;
}

// Expects the lock to be held. The mutex is not recursive, so ReplaceMarks has to come here and
// not through AddMark.
MinimapMarkChange MinimapStore::Add(MinimapMarkEntry mark)
{
    mark.description = WithoutForbiddenCharacters(mark.description);
    const auto cell = m_marksByPosition.find(mark.position);
    const MinimapMarkEntry *onCell = cell == m_marksByPosition.end() ? nullptr : &cell->second;

    // The mark this one stands for: the server's by its id, the player's by
    // the serial it was handed out with.
    const Position *known = nullptr;
    // The id decides alone when there is one; the serial is looked at only for id 0.
    if (mark.id != 0) {
        const auto it = m_marksById.find(mark.id);
        if (it != m_marksById.end())
            known = &it->second;
    } else if (mark.serial != 0) {
        const auto it = m_marksBySerial.find(mark.serial);
        if (it != m_marksBySerial.end())
            known = &it->second;
    }
    if (known) {
        const auto it = m_marksByPosition.find(*known);
        if (it == m_marksByPosition.end())
            return Result(MinimapMarkChange::NothingDone);
        // A copy, because Move takes the table's entry out while it still needs the old values.
        const MinimapMarkEntry found = it->second;
        return Move(std::move(mark), found, onCell);
    }
    if (!onCell)
        return AddNew(std::move(mark));
    // The cell holds a mark that is neither this id nor this serial. The new one takes its place
    // and its serial, and the old id, if it had one, names nothing afterwards.
    return Replace(std::move(mark), *onCell);
}

MinimapMarkChange MinimapStore::AddMark(MinimapMarkEntry mark)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return Add(std::move(mark));
}

MinimapMarkChange MinimapStore::Remove(const Position &p)
{
    const auto it = m_marksByPosition.find(p);
    if (it == m_marksByPosition.end())
        return Result(MinimapMarkChange::NothingDone);
    MinimapMarkChange change = Result(MinimapMarkChange::Removed);
    change.hasA = true;
    change.a = it->second;
    Unstore(change.a);
    NoteMarksChanged();
    return change;
}

MinimapMarkChange MinimapStore::RemoveMarkAt(const Position &p)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return Remove(p);
}

MinimapMarkChange MinimapStore::RemoveMarkById(uint16_t id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_marksById.find(id);
    if (id == 0 || it == m_marksById.end())
        return Result(MinimapMarkChange::NothingDone);
    const Position cell = it->second;  // the entry goes with the mark
    return Remove(cell);
}

bool MinimapStore::GetMark(const Position &p, MinimapMarkEntry &out) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_marksByPosition.find(p);
    if (it == m_marksByPosition.end())
        return false;
    out = it->second;
    return true;
}

std::vector<MinimapMarkEntry> MinimapStore::GetMarks() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<MinimapMarkEntry> out;
    out.reserve(m_marksByPosition.size());
    for (const auto &entry : m_marksByPosition)
        out.push_back(entry.second);
    return out;
}

bool MinimapStore::GetMarksIfDirty(std::vector<MinimapMarkEntry> &out, uint64_t &revision) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_marksDirty)
        return false;
    out.clear();
    out.reserve(m_marksByPosition.size());
    for (const auto &entry : m_marksByPosition)
        out.push_back(entry.second);
    // Read under the same hold of the lock as the marks, so the revision describes exactly the
    // list handed out.
    revision = m_marksRevision;
    return true;
}

void MinimapStore::MarkMarksSaved(uint64_t revision)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A mark changed while the file was being written has moved the revision on, so the flag stays
    // set and the next save picks the change up.
    if (m_marksDirty && m_marksRevision == revision)
        m_marksDirty = false;
}

void MinimapStore::ReplaceMarks(const std::vector<MinimapMarkEntry> &marks)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_marksByPosition.clear();
    m_marksById.clear();
    m_marksBySerial.clear();
    m_replacing = true;
    for (MinimapMarkEntry mark : marks) {
        // A serial from the list could match a mark added a moment ago in this loop. With 0,
        // entries meet only by id or by cell: of two in one cell, the later replaces the earlier.
        mark.serial = 0;
        Add(std::move(mark));
    }
    m_replacing = false;
    m_marksRevision = 0;
    m_marksDirty = false;
}

uint64_t MinimapStore::GetMarksRevision() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_marksRevision;
}

void MinimapStore::SetNextMarkSerial(uint64_t serial)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Setting 0 makes AddNew refuse new marks, as if all serials were used up.
    m_nextSerial = serial;
}
