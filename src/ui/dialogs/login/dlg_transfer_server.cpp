/*
 * Lists the worlds a character can be transferred to and sends the chosen one to the server after
 * a yes/no question. SetServers fills the table and stores each world's id in the first item of
 * its row; ChosenWorld reads it back from there, so the row order carries no meaning. Confirming
 * runs in two steps, on_pb_confirm_clicked asking and slot_confirm_transfer sending, and each
 * reads the selection for itself. Errors share one label, which a timer clears.
 */
#include "ui/dialogs/login/dlg_transfer_server.h"

#include "core/GameState.h"
#include "net/GameConnection.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/GameBtn.h"
#include "ui/widgets/MoveButton.h"
#include "ui/widgets/Skin.h"
#include "ui/widgets/dlg_messagebox.h"

#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>

namespace {

constexpr int kBackgroundImage = 1101;
// Used twice: as the instruction above the table and as the error when Confirm is pressed with no
// world selected.
constexpr quint32 kTextSelectWorld = 4179;

const char *const kTableStyle =
    "QTableWidget { color: rgb(180, 180, 180); background: transparent; border: none; }\n"
    "QTableWidget::item { border: none; border-bottom: 1px solid rgba(60, 60, 60, 115); "
    "background-color: rgba(0, 0, 0, 85); }\n"
    "QTableWidget::item:selected { color: rgb(255, 255, 255); background-color: rgb(50, 20, 20); }\n";

// An unlisted country gives 0. SetServers passes that on to Skin::Image as it is and leaves the
// flag blank if no picture comes back.
int FlagImage(const QString &country)
{
    if (country == QLatin1String("BR"))
        return 150;
    if (country == QLatin1String("US"))
        return 151;
    if (country == QLatin1String("FR"))
        return 897;
    return 0;
}

} // namespace

dlg_transfer_server::dlg_transfer_server(QWidget *parent) : QWidget(parent)
{
    // The widgets must exist before the texts are set and before the slots are connected by name.
    SetupForm();
    FormParts::MakeFrameless(this, Qt::Dialog);
    if (const GameState *state = GameState::Current()) {
        lbl_title->setText(state->GetText(108));
        lbl_server_list->setText(state->GetText(kTextSelectWorld));
        pb_confirm->setText(state->GetText(111));
    }
    m_errorTimer = new QTimer(this);
    // Single shot, so one ShowError leads to one clearing. The timer is connected by hand because
    // its slot does not follow the on_<name>_<signal> pattern.
    m_errorTimer->setSingleShot(true);
    connect(m_errorTimer, &QTimer::timeout, this, &dlg_transfer_server::slot_timer_timeout);
    // Searches nested children as well, which is how pb_close inside the title widget finds its
    // slot.
    QMetaObject::connectSlotsByName(this);
}

dlg_transfer_server::~dlg_transfer_server() = default;

void dlg_transfer_server::SetupForm()
{
    setObjectName(QStringLiteral("dlg_transfer_server"));
    resize(376, 339);

    widget = new QWidget(this);
    widget->setObjectName(QStringLiteral("widget"));
    widget->setGeometry(0, 0, 500, 23);
    widget->setMinimumSize(100, 22);
    widget->setMaximumSize(99999, 23);
    pb_close = FormParts::CloseButton(widget, "pb_close", QRect(359, 6, 11, 11));
    lbl_title = FormParts::Label(widget, "lbl_title", QRect(0, 2, 376, 20), QStringLiteral("color: rgb(230, 230, 230);"),
                                 true);
    lbl_title->setAlignment(Qt::AlignCenter);
    lbl_title->setText(QStringLiteral("Server Transfer"));
    pb_Title = FormParts::Mover(widget, "pb_Title", QRect(0, 0, 376, 20), this);
    // The move strip spans the title row; the close button stays clickable on it.
    pb_close->raise();

    lbl_server_list = FormParts::Label(this, "lbl_server_list", QRect(12, 32, 351, 33),
                                       QStringLiteral("color: rgb(255, 255, 255);"), true);
    lbl_server_list->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    lbl_server_list->setWordWrap(true);
    lbl_server_list->setText(QStringLiteral("Select a server you want to go"));

    twg_servers = new QTableWidget(0, 3, this);
    twg_servers->setObjectName(QStringLiteral("twg_servers"));
    twg_servers->setGeometry(12, 77, 355, 210);
    twg_servers->setHorizontalHeaderLabels(
        {QStringLiteral("Loc"), QStringLiteral("Name"), QStringLiteral("Type")});
    twg_servers->horizontalHeader()->setVisible(false);
    twg_servers->horizontalHeader()->setMinimumSectionSize(40);
    twg_servers->verticalHeader()->setVisible(false);
    twg_servers->verticalHeader()->setDefaultSectionSize(20);
    // Flag, name and type take 335 of the table's 355 pixels and leave 20 for the vertical scroll
    // bar that is always shown.
    const int widths[] = {40, 180, 115};
    for (int c = 0; c < 3; ++c)
        twg_servers->setColumnWidth(c, widths[c]);
    twg_servers->setShowGrid(false);
    twg_servers->setWordWrap(false);
    twg_servers->setCornerButtonEnabled(false);
    twg_servers->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One whole row at a time, so at most one world can be chosen.
    twg_servers->setSelectionMode(QAbstractItemView::SingleSelection);
    twg_servers->setSelectionBehavior(QAbstractItemView::SelectRows);
    twg_servers->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    twg_servers->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Skin::PrepareScrollBar(twg_servers->verticalScrollBar());
    twg_servers->horizontalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    twg_servers->setStyleSheet(QLatin1String(kTableStyle) + QLatin1String(Skin::VerticalScrollBarStyle()));
    twg_servers->setFont(Skin::AppFont(75, 8));

    pb_confirm = FormParts::GreyButton(this, "pb_confirm", QRect(270, 300, 90, 27), QStringLiteral("Confirm"));
    pb_confirm->setMaximumSize(115, 40);
    lbl_error = FormParts::Label(this, "lbl_error", QRect(10, 294, 251, 39), QStringLiteral("color: rgb(220, 0, 0);"),
                                 true);
    lbl_error->setAlignment(Qt::AlignCenter);
    lbl_error->setWordWrap(true);
    lbl_background = FormParts::Picture(this, "lbl_background", QRect(0, 0, 376, 339), kBackgroundImage);
    // The picture is created last and would cover the other widgets if it were not moved to the
    // bottom of the stack.
    lbl_background->lower();
}

// Replaces the whole list. Without a game state or a game window host it returns early and the old
// rows stay. The rows follow the QMap's order, ascending by key: keys 7, 2 and 5 give the rows 2,
// 5, 7.
void dlg_transfer_server::SetServers(const QMap<std::uint16_t, TransferWorld> &servers)
{
    const GameState *state = GameState::Current();
    if (!state || !GameWindowHost::Current())
        return;
    m_servers = servers;
    // Drops the old items, flag labels and selection, so ChosenWorld gives -1 until a row is
    // picked again.
    twg_servers->setRowCount(0);
    int row = 0;
    for (const TransferWorld &world : m_servers) {
        twg_servers->insertRow(row);
        auto *flagItem = new QTableWidgetItem(QString());
        // The only link from a row back to its world; an item put in column 0 without this value
        // would break ChosenWorld.
        flagItem->setData(kWorldIdRole, int(world.id));
        twg_servers->setItem(row, 0, flagItem);
        // The table takes ownership of the label through setCellWidget.
        auto *flag = new QLabel;
        if (const QImage *image = Skin::Image(FlagImage(world.country)))
            flag->setPixmap(QPixmap::fromImage(*image));
        twg_servers->setCellWidget(row, 0, flag);
        twg_servers->setItem(row, 1, new QTableWidgetItem(world.name));
        // Kind 0 takes text 114, any other kind text 113.
        twg_servers->setItem(row, 2, new QTableWidgetItem(state->GetText(world.kind == 0 ? 114 : 113)));
        ++row;
    }
}

void dlg_transfer_server::ShowError(const QString &text)
{
    lbl_error->setText(text);
    // Starting a running timer begins its time anew, so a second error soon after the first is
    // still shown for the full kErrorMs.
    m_errorTimer->start(kErrorMs);
}

QString dlg_transfer_server::GetError() const { return lbl_error->text(); }

void dlg_transfer_server::slot_timer_timeout() { lbl_error->clear(); }

void dlg_transfer_server::on_pb_confirm_clicked()
{
    const GameState *state = GameState::Current();
    if (!state || !GameWindowHost::Current())
        return;
    // Tested before the question, so the player is not asked to confirm a transfer without a
    // target.
    if (ChosenWorld() < 0) {
        ShowError(state->GetText(kTextSelectWorld));
        return;
    }
    // The pressed button arrives in slot_confirm_transfer, which does the sending.
    dlg_messagebox::Ask(this, &dlg_transfer_server::slot_confirm_transfer, state->GetText(189), state->GetText(4641),
                        int(MESSAGEBOX_BUTTON::YES) | int(MESSAGEBOX_BUTTON::NO), 0);
}

void dlg_transfer_server::slot_confirm_transfer(MESSAGEBOX_BUTTON btn)
{
    // Any answer other than NO goes on to send; the question offers just YES and NO.
    if (btn == MESSAGEBOX_BUTTON::NO)
        return;
    // The selection is read again, as the table may have been refilled since the question was put.
    // The test also has to come before the cast, which would turn -1 into 4294967295.
    if (const int world = ChosenWorld(); world >= 0)
        GameConnection::Instance().SendTransferServer(std::uint32_t(world));
}

// Gives the id of the selected world, or -1 when there is none; 0 counts as a valid id, so callers
// compare with < 0 or >= 0.
int dlg_transfer_server::ChosenWorld() const
{
    const QTableWidgetItem *current = twg_servers->currentItem();
    // In Qt a cell can be current without being selected, for instance when the table gains the
    // keyboard focus; such a cell is no choice by the player.
    if (!current || !current->isSelected())
        return -1;
    // The current cell may be in any column, but the id is in column 0: a click on the type in row
    // 3 reads item (3, 0).
    const QTableWidgetItem *first = twg_servers->item(current->row(), 0);
    return first ? first->data(kWorldIdRole).toInt() : -1;
}

void dlg_transfer_server::on_pb_close_clicked() { CloseGameWindow(this, WindowId::TransferServer); }

void dlg_transfer_server::paintEvent(QPaintEvent *e)
{
    {
        // The inner block ends this painter before the base class's paintEvent runs, since a
        // widget may have only one active painter at a time.
        QPainter p(this);
        FormParts::PaintSheet(p, size(), QColor(80, 50, 50));
    }
    QWidget::paintEvent(e);
}
