#include "ui/dialogs/social/dlg_open_chat.h"

#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/dialogs/social/ChatModel.h"
#include "ui/dialogs/social/dlg_chat.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/GameBtn.h"
#include "ui/widgets/MoveButton.h"
#include "ui/widgets/Skin.h"
#include "world/Creature.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTableWidget>

namespace {

constexpr int kTypeRole = Qt::UserRole + 1;
constexpr int kWidth = 256;
constexpr int kHeight = 297;

const char *const kLightText = "color: rgb(230, 230, 230);";
const char *const kTableStyle =
    "QTableWidget { color: rgb(180, 180, 180); background: transparent; border: none; }"
    "QTableWidget::item:selected { color: rgb(255, 255, 255); background-color: rgb(30, 10, 10); }";

QLabel *Label(QWidget *parent, const char *name, const QRect &at, const char *style)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(at);
    if (style)
        label->setStyleSheet(QLatin1String(style));
    return label;
}

} // namespace

dlg_open_chat::dlg_open_chat(QWidget *parent) : QDialog(parent)
{
    SetupForm();
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    if (const GameState *state = GameState::Current()) {
        lbl_title->setText(state->GetText(131));
        lbl_select_channel->setText(state->GetText(133));
        lbl_info->setText(state->GetText(132));
        pb_open->setText(state->GetText(191));
    }
    FormParts::CentreOver(this, parent);
}

dlg_open_chat::~dlg_open_chat() = default;

void dlg_open_chat::SetupForm()
{
    setObjectName(QStringLiteral("dlg_open_chat"));
    setFixedSize(kWidth, kHeight);

    lbl_background = Label(this, "lbl_background", QRect(0, 0, kWidth, kHeight), nullptr);
    lbl_background->installEventFilter(this);
    lbl_title = Label(this, "lbl_title", QRect(13, 4, 231, 20), kLightText);
    lbl_title->setAlignment(Qt::AlignCenter);
    lbl_title->setTextFormat(Qt::PlainText);

    pb_close = FormParts::CloseButton(this, "pb_close", QRect(232, 11, 11, 11));

    lbl_select_channel = Label(this, "lbl_select_channel", QRect(20, 35, 181, 16), kLightText);
    lbl_select_channel->setTextFormat(Qt::PlainText);

    tbw_channels = new QTableWidget(this);
    tbw_channels->setObjectName(QStringLiteral("tbw_channels"));
    tbw_channels->setGeometry(17, 59, 214, 122);
    tbw_channels->setColumnCount(1);
    tbw_channels->setColumnWidth(0, 198);
    tbw_channels->verticalHeader()->setDefaultSectionSize(18);
    tbw_channels->horizontalHeader()->setVisible(false);
    tbw_channels->verticalHeader()->setVisible(false);
    tbw_channels->setShowGrid(false);
    tbw_channels->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The name field keeps the keyboard: it takes none back by click, and
    // the list would take typed letters for its search.
    tbw_channels->setFocusPolicy(Qt::NoFocus);
    tbw_channels->setSelectionMode(QAbstractItemView::SingleSelection);
    tbw_channels->setSelectionBehavior(QAbstractItemView::SelectRows);
    tbw_channels->setFont(QFont(QStringLiteral("MS Shell Dlg 2"), 8));
    tbw_channels->setStyleSheet(QLatin1String(kTableStyle));

    label = Label(this, "label", QRect(30, 200, 196, 25), nullptr);
    label->setPixmap(QPixmap(QStringLiteral(":/label001.png")));
    label->setScaledContents(true);

    le_name = new QLineEdit(this);
    le_name->setObjectName(QStringLiteral("le_name"));
    le_name->setGeometry(39, 202, 178, 20);
    le_name->setFocusPolicy(Qt::NoFocus);
    le_name->setStyleSheet(QStringLiteral("QLineEdit { color: white; background: transparent; border: none; }"));

    lbl_info = Label(this, "lbl_info", QRect(15, 242, 98, 42), kLightText);
    lbl_info->setAlignment(Qt::AlignCenter);
    lbl_info->setWordWrap(true);
    lbl_info->setTextFormat(Qt::PlainText);

    pb_open = new GameBtn(this);
    pb_open->setObjectName(QStringLiteral("pb_open"));
    pb_open->setGeometry(124, 245, 116, 41);
    // Nor does the button take it, by click or Tab: a name refused (the
    // player's own) is then corrected in place. Return still presses it.
    pb_open->setFocusPolicy(Qt::NoFocus);
    pb_open->setDefault(true);

    QMetaObject::connectSlotsByName(this);
}

void dlg_open_chat::paintEvent(QPaintEvent *)
{
    QImage picture(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    // A see-through window would be lost over the game view.
    picture.fill(Skin::Image(216) ? QColor(Qt::transparent) : QColor(30, 25, 32, 235));
    {
        QPainter p(&picture);
        Skin::DrawAt(p, QPoint(0, 0), 216);
        Skin::DrawAt(p, QPoint(0, 0), 217);
    }
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, picture);
}

void dlg_open_chat::FillChannelList()
{
    tbw_channels->setRowCount(0);
    const GameState *state = GameState::Current();
    if (!GameWindowHost::Current() || !state)
        return;
    const auto &defs = ChatModel::Instance().ChannelDefs();
    // Every kind but the default channel, which is always open.
    for (size_t i = 1; i < defs.size(); ++i) {
        const int row = tbw_channels->rowCount();
        tbw_channels->insertRow(row);
        auto *item = new QTableWidgetItem(state->GetText(uint32_t(defs[i].textId)));
        item->setData(kTypeRole, int(defs[i].type));
        tbw_channels->setItem(row, 0, item);
    }
    tbw_channels->selectRow(0);
}

void dlg_open_chat::FocusNameEdit() { le_name->setFocus(); }

void dlg_open_chat::on_pb_open_clicked()
{
    const GameState *state = GameState::Current();
    if (!GameWindowHost::Current() || !state)
        return;
    const QString name = CapitalizeWords(le_name->text().trimmed());
    const std::shared_ptr<Creature> player = PlayerSession::Instance().GetLocalPlayer();
    if (player && name.toLower() == player->GetName().toLower())
        return;
    const QTableWidgetItem *row = tbw_channels->item(tbw_channels->currentRow(), 0);
    if (!row)
        return;
    const auto type = uint8_t(row->data(kTypeRole).toInt());
    ChatModel &chat = ChatModel::Instance();
    if (type == ChatModel::kPrivateChannel) {
        // A name of blanks is no name: the model opens nothing for it.
        if (!le_name->text().isEmpty())
            chat.OpenChannel(type, name);
    } else {
        chat.OpenChannel(type, row->text());
    }
    le_name->clear();
    CloseToChat();
}

void dlg_open_chat::on_pb_close_clicked() { CloseToChat(); }

void dlg_open_chat::CloseToChat()
{
    GameWindowHost *host = GameWindowHost::Current();
    if (!host) {
        hide();
        return;
    }
    host->ShowWindow(WindowId::OpenChat, false, true);
    if (dlg_chat *chat = host->chatWindow)
        chat->activateWindow();
}

bool dlg_open_chat::event(QEvent *event)
{
    if (FormParts::IsEscape(event)) {
        CloseToChat();
        return true;
    }
    return QDialog::event(event);
}

bool dlg_open_chat::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != lbl_background)
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        m_pressCursor = static_cast<QMouseEvent *>(event)->globalPos();
        m_pressWindow = pos();
    } else if (event->type() == QEvent::MouseMove) {
        QPoint to = m_pressWindow + static_cast<QMouseEvent *>(event)->globalPos() - m_pressCursor;
        if (const GameWindowHost *host = GameWindowHost::Current()) {
            const QWidget *main = host->MainWidget();
            to = MoveButton::KeepInside(to, size(), QRect(main->mapToGlobal(QPoint(0, 0)), main->size()));
        }
        move(to);
    }
    return QDialog::eventFilter(watched, event);
}
