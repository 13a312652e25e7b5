#include "ui/dialogs/social/dlg_guild_invites.h"

#include "base/GameTexts.h"
#include "net/GameConnection.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/dialogs/social/GuildInviteWidget.h"
#include "ui/dialogs/social/GuildLook.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/GameBtn.h"
#include "ui/widgets/RowTable.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int kBackgroundImage = 947;
enum TextId : uint32_t { CancelText = 112, AcceptText = 2079, JoinText = 3817, RemoveText = 3865 };

using GameTexts::Text;

} // namespace

dlg_guild_invites::dlg_guild_invites(QWidget *parent) : QDialog(parent)
{
    SetupForm();
    GuildLook::MakeModal(this, parent);
}

dlg_guild_invites::~dlg_guild_invites() = default;

void dlg_guild_invites::SetupForm()
{
    setObjectName(QStringLiteral("dlg_guild_invites"));
    setFixedSize(415, 447);
    const GuildLook::TitleStrip title = GuildLook::MakeTitleStrip(this, 415, QStringLiteral("Invites"));
    pb_close = title.pb_close;

    pb_invites = GuildLook::Button(this, "pb_invites", QStringLiteral("Invites"), 120);
    pb_apps = GuildLook::Button(this, "pb_apps", QStringLiteral("Applications"), 120);
    auto *filter = new QButtonGroup(this);
    for (GameBtn *button : {pb_invites, pb_apps}) {
        button->setCheckable(true);
        filter->addButton(button);
    }
    filter->setExclusive(true);
    pb_invites->setChecked(true);

    tableWidget = GuildLook::RowList(this, 380);
    tableWidget->setStyleSheet(GuildLook::RowTableStyle());

    pb_action = GuildLook::Button(this, "pb_action", QString(), 90);
    pb_remove = GuildLook::Button(this, "pb_remove", Text(RemoveText), 90);
    pb_btn_close = GuildLook::Button(this, "pb_btn_close", QStringLiteral("Close"), 90);
    pb_action->hide();
    pb_remove->hide();
    auto *filterRow = new QHBoxLayout();
    filterRow->addStretch(1);
    filterRow->addWidget(pb_invites);
    filterRow->addWidget(pb_apps);
    filterRow->addStretch(1);
    auto *bottomRow = new QHBoxLayout();
    bottomRow->addWidget(pb_action);
    bottomRow->addWidget(pb_remove);
    bottomRow->addStretch(1);
    bottomRow->addWidget(pb_btn_close);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(3, 0, 6, 9);
    column->addWidget(title.strip);
    column->addLayout(filterRow);
    column->addWidget(tableWidget, 1);
    column->addLayout(bottomRow);

    QMetaObject::connectSlotsByName(this);
}

void dlg_guild_invites::SetListKind(uint8_t kind)
{
    listKind = kind;
    // The guild's list has one line a row: its rows may be lower.
    const int height = kind ? 35 : 20;
    tableWidget->verticalHeader()->setMinimumSectionSize(height);
    tableWidget->verticalHeader()->setDefaultSectionSize(height);
}

void dlg_guild_invites::SetEntries(const GuildInviteList &list)
{
    entries = list;
    RebuildRows();
}

void dlg_guild_invites::RebuildRows()
{
    RowTable::Clear(tableWidget);
    const bool invitations = pb_invites->isChecked();
    const bool applications = pb_apps->isChecked();
    for (const auto &[id, entry] : entries) {
        if ((invitations && entry.kind == 0) || (applications && entry.kind == 1))
            continue;
        const int row = tableWidget->rowCount();
        tableWidget->insertRow(row);
        auto *item = new QTableWidgetItem();
        item->setData(RowTable::IdRole, id);
        tableWidget->setItem(row, 0, item);
        tableWidget->setCellWidget(row, 0, new GuildInviteWidget(entry, listKind != 0));
    }
}

bool dlg_guild_invites::CurrentId(uint32_t &id) const
{
    const int row = tableWidget->currentRow();
    if (row < 0 || !tableWidget->currentItem())
        return false;
    id = RowTable::RowId(tableWidget, row);
    return entries.count(id) != 0;
}

void dlg_guild_invites::on_tableWidget_currentCellChanged(int, int, int, int)
{
    pb_action->hide();
    pb_remove->hide();
    uint32_t id = 0;
    if (!CurrentId(id))
        return;
    const bool invitation = entries.at(id).kind != 0;
    if (listKind) {
        pb_action->setText(Text(invitation ? JoinText : CancelText));
    } else {
        pb_action->setText(Text(invitation ? CancelText : AcceptText));
        pb_remove->setVisible(!invitation);
    }
    pb_action->show();
}

void dlg_guild_invites::on_pb_invites_clicked() { RebuildRows(); }

void dlg_guild_invites::on_pb_apps_clicked() { RebuildRows(); }

void dlg_guild_invites::on_pb_action_clicked()
{
    uint32_t id = 0;
    if (CurrentId(id))
        GameConnection::Instance().SendGuildAcceptInvitation(id);
}

void dlg_guild_invites::on_pb_remove_clicked()
{
    uint32_t id = 0;
    if (CurrentId(id))
        GameConnection::Instance().SendGuildRemoveInvitation(id);
}

void dlg_guild_invites::on_pb_close_clicked() { Close(); }

void dlg_guild_invites::on_pb_btn_close_clicked() { Close(); }

void dlg_guild_invites::Close()
{
    CloseGameWindow(this, WindowId::GuildInvites);
    GameConnection::Instance().SendGuildRequest();
}

bool dlg_guild_invites::event(QEvent *event)
{
    if (FormParts::IsEscape(event)) {
        Close();
        return true;
    }
    return QDialog::event(event);
}

void dlg_guild_invites::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    GuildLook::PaintBackground(p, rect(), kBackgroundImage);
}
