#include "ui/dialogs/social/dlg_guild_search.h"

#include "net/GameConnection.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/dialogs/social/GuildLook.h"
#include "ui/dialogs/social/GuildSearchWidget.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/GameBtn.h"
#include "ui/widgets/RowTable.h"
#include "ui/widgets/Skin.h"
#include "ui/widgets/StrokeLabel.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int kBackgroundImage = 938;
constexpr int kSearchIcon = 771;
constexpr int kRecruitingRole = RowTable::IdRole + 1;

} // namespace

dlg_guild_search::dlg_guild_search(QWidget *parent) : QDialog(parent)
{
    SetupForm();
    GuildLook::MakeModal(this, parent);
}

dlg_guild_search::~dlg_guild_search() = default;

void dlg_guild_search::SetupForm()
{
    setObjectName(QStringLiteral("dlg_guild_search"));
    setFixedSize(415, 447);
    const GuildLook::TitleStrip title = GuildLook::MakeTitleStrip(this, 415, QStringLiteral("Guild"));
    lbl_title = title.lbl_title;
    pb_close = title.pb_close;

    le_char_name = GuildLook::NameEdit(this);
    pb_search = new QPushButton(this);
    pb_search->setObjectName(QStringLiteral("pb_search"));
    pb_search->setFixedSize(28, 28);
    pb_search->setFocusPolicy(Qt::NoFocus);
    pb_search->setStyleSheet(QStringLiteral("QPushButton { border: none; border-image: url(:/Market_Search_Button.png); }"
                                            "QPushButton:pressed { border-image: url(:/Market_Search_Button_Press.png); }"));
    pb_search->setIcon(Skin::Icon(kSearchIcon));
    pb_search->setIconSize(QSize(28, 28));
    pb_create = GuildLook::Button(this, "pb_create", QStringLiteral("Create Guild"), 90);
    pb_invites = GuildLook::Button(this, "pb_invites", QStringLiteral("Invites"), 90);

    tableWidget = GuildLook::RowList(this, 400);
    tableWidget->setStyleSheet(QStringLiteral("QTableWidget { background: transparent; border: none; color: white; "
                                              "selection-background-color: transparent; }"
                                              "QTableWidget::item:selected { background-color: rgba(21, 21, 21, 180); }")
                               + QLatin1String(Skin::VerticalScrollBarStyle()));
    pb_join = GuildLook::Button(this, "pb_join", QStringLiteral("Join"), 90);
    auto *searchRow = new QHBoxLayout();
    searchRow->addSpacing(6);
    searchRow->addWidget(le_char_name, 1);
    searchRow->addWidget(pb_search);
    searchRow->addSpacing(6);
    searchRow->addWidget(pb_create);
    searchRow->addWidget(pb_invites);
    auto *bottomRow = new QHBoxLayout();
    bottomRow->addStretch(1);
    bottomRow->addWidget(pb_join);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(3, 0, 6, 9);
    column->addWidget(title.strip);
    column->addLayout(searchRow);
    column->addWidget(tableWidget, 1);
    column->addLayout(bottomRow);

    QMetaObject::connectSlotsByName(this);
}

void dlg_guild_search::SetResults(const GuildList &results)
{
    RowTable::Clear(tableWidget);
    entries = results;
    for (const auto &[id, guild] : entries) {
        const int row = tableWidget->rowCount();
        tableWidget->insertRow(row);
        auto *item = new QTableWidgetItem();
        item->setData(RowTable::IdRole, id);
        item->setData(kRecruitingRole, guild.recruiting != 0);
        tableWidget->setItem(row, 0, item);
        tableWidget->setCellWidget(row, 0, new GuildSearchWidget(guild));
    }
}

void dlg_guild_search::on_tableWidget_currentCellChanged(int row, int, int previousRow, int)
{
    if (auto *previous = qobject_cast<GuildSearchWidget *>(tableWidget->cellWidget(previousRow, 0))) {
        previous->selected = 0;
        previous->update();
    }
    pb_join->setText(QStringLiteral("Join"));
    auto *current = qobject_cast<GuildSearchWidget *>(tableWidget->cellWidget(row, 0));
    if (row < 0 || !current) {
        pb_join->setEnabled(false);
        return;
    }
    pb_join->setEnabled(true);
    current->selected = 1;
    current->update();
    if (!tableWidget->item(row, 0)->data(kRecruitingRole).toBool())
        pb_join->setText(QStringLiteral("Apply"));
}

void dlg_guild_search::on_pb_search_clicked() { GameConnection::Instance().SendGuildSearch(le_char_name->text()); }

void dlg_guild_search::on_pb_join_clicked()
{
    const int row = tableWidget->currentRow();
    if (row >= 0 && tableWidget->currentItem())
        GameConnection::Instance().SendGuildJoin(RowTable::RowId(tableWidget, row));
}

void dlg_guild_search::on_pb_create_clicked()
{
    GameWindowHost *host = GameWindowHost::Current();
    Close();
    if (host)
        host->ShowWindow(WindowId::GuildCreate, true, true);
}

void dlg_guild_search::on_pb_invites_clicked()
{
    Close();
    GameConnection::Instance().SendGuildMyInvitations();
}

void dlg_guild_search::on_pb_close_clicked() { Close(); }

void dlg_guild_search::Close() { CloseGameWindow(this, WindowId::GuildSearch); }

bool dlg_guild_search::event(QEvent *event)
{
    if (FormParts::IsEscape(event)) {
        Close();
        return true;
    }
    return QDialog::event(event);
}

void dlg_guild_search::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    GuildLook::PaintBackground(p, rect(), kBackgroundImage);
}
