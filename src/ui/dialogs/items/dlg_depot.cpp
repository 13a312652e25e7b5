#include "ui/dialogs/items/dlg_depot.h"

#include "core/GameState.h"
#include "data/Item.h"
#include "ui/widgets/PlainWindowLook.h"

#include <algorithm>

namespace {

uint16_t AtLeastOne(uint16_t page) { return std::max<uint16_t>(page, 1); }

} // namespace

dlg_depot::dlg_depot(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_depot"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    ApplyPlainWindowLook(this);
}

dlg_depot::~dlg_depot() = default;

void dlg_depot::Open(uint32_t creatureId, uint32_t imageId, const QString &title, uint32_t used, uint32_t capacity)
{
    m_creatureId = creatureId;
    m_imageId = imageId;
    m_title = title;
    m_categoryRow = 0;
    SetCapacity(used, capacity);
}

void dlg_depot::SetCapacity(uint32_t used, uint32_t capacity)
{
    const GameState *state = GameState::Current();
    const QString label = state ? state->GetText(358) : QString();
    m_capacityText = QStringLiteral("%1 : %2/%3").arg(label).arg(used).arg(capacity);
    update();
}

void dlg_depot::SetPageCount(uint16_t count)
{
    m_lastPage = AtLeastOne(count);
    update();
}

void dlg_depot::SetPage(uint16_t current, uint16_t count, const std::vector<std::shared_ptr<Item>> &items)
{
    m_currentPage = AtLeastOne(current);
    m_lastPage = AtLeastOne(count);
    if (&items != &m_items)
        m_items = items;
    update();
}

void dlg_depot::InsertItem(const std::shared_ptr<Item> &item, uint32_t position)
{
    if (position > m_items.size())
        return;
    m_items.insert(m_items.begin() + std::ptrdiff_t(position), item);
    update();
}

void dlg_depot::RemoveItem(uint32_t itemType, uint32_t position)
{
    if (position >= m_items.size())
        return;
    const std::shared_ptr<Item> &item = m_items[position];
    if (!item || item->GetTypeId() != itemType)
        return;
    m_items.erase(m_items.begin() + std::ptrdiff_t(position));
    update();
}

void dlg_depot::UpdateItem(const std::shared_ptr<Item> &item, uint32_t position)
{
    if (position >= m_items.size())
        return;
    m_items[position] = item;
    update();
}

QString dlg_depot::GetPageText() const { return QStringLiteral("%1 / %2").arg(m_currentPage).arg(m_lastPage); }
