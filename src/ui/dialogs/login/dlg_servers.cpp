/*
 * Turns the world list held by PlayerSession into a table, and the picked row back into the
 * session's selectedWorldId. The constructor builds the widgets with SetupForm, puts the game
 * state's texts over the English ones and fills the table once; later calls of FillTable rebuild
 * the rows from the session's list. A row number doubles as an index into that list, so FillTable
 * has to run again after the list changes and before the player confirms. Return goes through
 * eventFilter and Escape through keyPressEvent before QDialog handles them, so that a key still
 * held down from an earlier window does nothing here.
 */
#include "ui/dialogs/login/dlg_servers.h"

#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "core/ServerInfo.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/widgets/WebPages.h"
#include "ui/widgets/BtnStore.h"
#include "ui/widgets/GameBtn.h"
#include "ui/widgets/Skin.h"
#include "ui/widgets/StrokeLabel.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <algorithm>

namespace {

// Picture ids for Skin::Image. Its result can be null, so each use below tests the pointer first.
constexpr int BackgroundImage = 152;
constexpr int FlagBr = 150;
constexpr int FlagUs = 151;
constexpr int FlagFr = 897;

const char *const ButtonStyle =
    "QPushButton{ color: rgb(230, 230, 230); border: none; outline: none; margin: 0px; padding: 0px; "
    "background-color: rgb(90, 90, 90); }\n"
    "QPushButton:pressed{ background-color: rgb(60, 60, 60); }";

// The table itself is transparent and its cells are black at alpha 85 of 255, about a third, so
// the dialog's background picture shows through the rows. SetupForm appends the scroll bar's style
// to this string.
const char *const TableStyle =
    "QTableWidget { border: none; outline: none; background: transparent; color: rgb(180, 180, 180); }\n"
    "QTableWidget::item { border: none; border-bottom: 1px solid rgba(60, 60, 60, 115); "
    "background-color: rgba(0, 0, 0, 85); }\n"
    "QTableWidget::item:selected { color: rgb(255, 255, 255); background-color: rgb(50, 20, 20); }\n";

QLabel *PlainLabel(QWidget *parent, const char *name, const QRect &geometry, const QString &text)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    label->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255);"));
    label->setText(text);
    return label;
}

// The object name matters beyond lookup: connectSlotsByName in SetupForm uses it to tie the button
// to its on_<name>_clicked slot.
GameBtn *GreyButton(QWidget *parent, const char *name, const QRect &geometry, const QString &text)
{
    auto *button = new GameBtn(parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    button->setMaximumSize(115, 40);
    QFont f = button->font();
    f.setBold(true);
    button->setFont(f);
    button->setStyleSheet(QLatin1String(ButtonStyle));
    button->setText(text);
    return button;
}

StrokeLabel *Stroke(QWidget *parent, const char *name, const QRect &geometry, const QString &style)
{
    auto *label = new StrokeLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    label->setStyleSheet(style);
    return label;
}

// The comparison is exact, so "BR" gives 150 while "br" or an unlisted country gives 0, which
// FillTable takes as no flag.
int FlagImage(const QString &country)
{
    if (country == QLatin1String("BR"))
        return FlagBr;
    if (country == QLatin1String("US"))
        return FlagUs;
    if (country == QLatin1String("FR"))
        return FlagFr;
    return 0;
}

// The item has no owner until the caller hands it to the table with setItem, which then deletes it
// with its row.
QTableWidgetItem *TextItem(const QString &text, Qt::Alignment alignment)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(int(alignment));
    return item;
}

} // namespace

dlg_servers::dlg_servers(QWidget *parent) : QDialog(parent)
{
    // Comes first because everything below works on the widgets it creates.
    SetupForm();
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);

    if (const QImage *bg = Skin::Image(BackgroundImage))
        lbl_background->setPixmap(QPixmap::fromImage(*bg));
    else  // a see-through dialog would be lost over the login page
        lbl_background->setStyleSheet(QStringLiteral("background-color: rgb(45, 32, 30);"));
    // Without a game state the English texts from SetupForm stay.
    if (const GameState *state = GameState::Current()) {
        lbl_title->setText(state->GetText(108));
        lbl_server->setText(state->GetText(109));
        lbl_type->setText(state->GetText(110));
        pb_confirm->setText(state->GetText(111));
        pb_disconnect->setText(state->GetText(118));
    }

    // Has to follow the texts above, since the loop measures each caption in this font. A text 26
    // pixels wide in the 20 pixel lbl_ping, for example, widens that label to 26 and leaves its
    // left edge in place.
    const QFont captionFont = Skin::AppFont(50, 8);
    for (QLabel *caption : {lbl_server, lbl_type, lbl_chars, lbl_pop, lbl_ping}) {
        caption->setFont(captionFont);
        // The free fonts standing in for the interface's own run a pixel or
        // two wider: a caption grows to the right rather than lose letters.
        const int needed = caption->fontMetrics().horizontalAdvance(caption->text());
        if (needed > caption->width())
            caption->resize(needed, caption->height());
    }
    twg_servers->setFont(Skin::AppFont(75, 8));
    Skin::PrepareScrollBar(twg_servers->verticalScrollBar());
    twg_servers->horizontalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    twg_servers->verticalHeader()->setDefaultSectionSize(20);
    // Flag, name, type, characters, population and ping. The widths add up to 420 of the table's
    // 436 pixels, which leaves 16 for the vertical scroll bar that is always shown.
    const int widths[] = {30, 150, 100, 50, 40, 50};
    for (int c = 0; c < 6; ++c)
        twg_servers->setColumnWidth(c, widths[c]);

    FillTable();

    setModal(true);
    // Centres the dialog on the primary screen. On a screen of 1920 x 1080 at the origin the
    // centre is (959, 539) and that of the 464 x 348 form is (231, 173), so the window goes to
    // (728, 366).
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    // Return confirms whichever of these three has the focus, the disconnect button included,
    // because eventFilter sees the key before the widget does.
    twg_servers->installEventFilter(this);
    pb_confirm->installEventFilter(this);
    pb_disconnect->installEventFilter(this);
}

dlg_servers::~dlg_servers() = default;

void dlg_servers::SetupForm()
{
    setObjectName(QStringLiteral("dlg_servers"));
    resize(464, 348);
    setMinimumSize(464, 348);
    setMaximumSize(534, 510);
    setWindowTitle(QStringLiteral("Select Server"));

    // Created before its siblings, which places it at the bottom of the stack; a widget made
    // earlier would be hidden behind it.
    lbl_background = new QLabel(this);
    lbl_background->setObjectName(QStringLiteral("lbl_background"));
    lbl_background->setGeometry(0, 0, 464, 348);

    pb_confirm = GreyButton(this, "pb_confirm", QRect(138, 314, 90, 27), QStringLiteral("Confirm"));
    pb_disconnect = GreyButton(this, "pb_disconnect", QRect(241, 314, 90, 27), QStringLiteral("Disconnect"));
    lbl_chars = PlainLabel(this, "lbl_chars", QRect(306, 33, 28, 16), QStringLiteral("Chars"));
    lbl_pop = PlainLabel(this, "lbl_pop", QRect(356, 33, 22, 16), QStringLiteral("Pop."));
    lbl_ping = PlainLabel(this, "lbl_ping", QRect(402, 33, 20, 16), QStringLiteral("Ping"));
    lbl_server = PlainLabel(this, "lbl_server", QRect(49, 33, 111, 16), QStringLiteral("Server"));
    lbl_type = PlainLabel(this, "lbl_type", QRect(199, 33, 81, 16), QStringLiteral("Type"));

    twg_servers = new QTableWidget(this);
    twg_servers->setObjectName(QStringLiteral("twg_servers"));
    twg_servers->setGeometry(15, 58, 436, 188);
    twg_servers->setColumnCount(6);
    twg_servers->setStyleSheet(QLatin1String(TableStyle) + QLatin1String(Skin::VerticalScrollBarStyle()));
    twg_servers->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    twg_servers->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The cells are read-only and one whole row is selected at a time; on_pb_confirm_clicked
    // relies on this when it takes the row of the first selected item.
    twg_servers->setEditTriggers(QAbstractItemView::NoEditTriggers);
    twg_servers->setSelectionMode(QAbstractItemView::SingleSelection);
    twg_servers->setSelectionBehavior(QAbstractItemView::SelectRows);
    twg_servers->setShowGrid(false);
    twg_servers->setWordWrap(false);
    twg_servers->setCornerButtonEnabled(false);
    twg_servers->horizontalHeader()->setVisible(false);
    twg_servers->verticalHeader()->setVisible(false);

    lbl_title = Stroke(this, "lbl_title", QRect(0, 6, 464, 16), QStringLiteral("color: rgb(230,230,230);"));
    QFont titleFont = lbl_title->font();
    titleFont.setPointSize(9);
    lbl_title->setFont(titleFont);
    lbl_title->setAlignment(Qt::AlignCenter);
    lbl_title->setText(QStringLiteral("Select Server"));
    lbl_error = Stroke(this, "lbl_error", QRect(45, 251, 371, 20), QStringLiteral("color: rgb(240, 85, 0);"));
    lbl_error->setAlignment(Qt::AlignCenter);
    lbl_premium = Stroke(this, "lbl_premium", QRect(13, 275, 251, 16), QStringLiteral("color: rgb(255, 255, 255);"));
    lbl_premium->setText(QStringLiteral("Premium : 0 days"));

    pb_premium = new BtnStore(this);
    pb_premium->setObjectName(QStringLiteral("pb_premium"));
    pb_premium->setGeometry(338, 268, 111, 30);
    pb_premium->setMinimumSize(74, 30);
    pb_premium->setMaximumSize(9999, 30);
    QFont premiumFont = pb_premium->font();
    premiumFont.setBold(true);
    pb_premium->setFont(premiumFont);
    pb_premium->setFocusPolicy(Qt::NoFocus);
    pb_premium->setStyleSheet(QStringLiteral("QPushButton {\nborder: none;\noutline: none;\nmargin: 0px;\npadding: 0px;\n}"));
    pb_premium->setCheckable(false);
    pb_premium->setText(QStringLiteral("Get Premium"));

    // Must stay last: it only finds children that already exist, and it matches them by object
    // name, so renaming pb_confirm, pb_disconnect or pb_premium without its slot cuts the
    // connection.
    QMetaObject::connectSlotsByName(this);
}

// Draws one to five equal bars side by side, with the bar picture chosen by their number: 155 for
// one or two, 156 for three, 157 for four or five. With no bars or no picture the result is a
// blank image of the same size.
QImage dlg_servers::PopulationImage(int population)
{
    // Brings the count into 0..5: -1 becomes 0 and 9 becomes 5.
    const int n = qBound(0, population, 5);
    QImage picture(40, 20, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it has to be cleared even when nothing is drawn on
    // it.
    picture.fill(Qt::transparent);
    const int barId = n <= 2 ? 155 : (n == 3 ? 156 : 157);
    const QImage *bar = Skin::Image(barId);
    if (!bar || n == 0)
        return picture;
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // Four bars start at x = 5, 12, 19 and 26; a fifth starts at 33, still inside the 40 pixels.
    for (int i = 0; i < n; ++i)
        p.drawImage(QPoint(5 + 7 * i, 4), *bar);
    return picture;
}

void dlg_servers::FillTable()
{
    const GameState *state = GameState::Current();
    const auto &worlds = PlayerSession::Instance().worlds;
    // The old selection has to be read before m_shown is replaced and the rows are dropped, as
    // both are needed to find it.
    const int previousRow = twg_servers->currentRow();
    const std::shared_ptr<ServerInfo> previous =
        previousRow >= 0 && previousRow < int(m_shown.size()) ? m_shown[std::size_t(previousRow)] : nullptr;
    m_shown = worlds;
    // Also deletes the old items and the labels set as cell widgets.
    twg_servers->setRowCount(0);
    for (const auto &world : worlds) {
        // Rows stay the list's indexes, so an empty entry keeps an empty row.
        const int row = twg_servers->rowCount();
        twg_servers->insertRow(row);
        if (!world)
            continue;

        // The world entry's third text is its country code, value A its
        // type, B the account's characters there and C its population.
        twg_servers->setItem(row, 0, new QTableWidgetItem());
        // Made without a parent, because setCellWidget gives the label to the table. It stays
        // blank when the country has no flag or the picture is missing.
        auto *flag = new QLabel();
        if (const int id = FlagImage(world->thirdText))
            if (const QImage *img = Skin::Image(id))
                flag->setPixmap(QPixmap::fromImage(*img));
        twg_servers->setCellWidget(row, 0, flag);

        twg_servers->setItem(row, 1, TextItem(world->name, Qt::AlignLeft | Qt::AlignVCenter));
        // valueA 0 takes text 114, 2 takes text 5483 and any other value text 113. Without a game
        // state the cell is empty.
        QString type;
        if (state)
            type = state->GetText(world->valueA == 0 ? 114 : (world->valueA == 2 ? 5483 : 113));
        twg_servers->setItem(row, 2, TextItem(type, Qt::AlignLeft | Qt::AlignVCenter));
        twg_servers->setItem(row, 3, TextItem(QString::number(world->valueB), Qt::AlignCenter));

        twg_servers->setItem(row, 4, new QTableWidgetItem());
        auto *population = new QLabel();
        population->setPixmap(QPixmap::fromImage(PopulationImage(world->valueC)));
        twg_servers->setCellWidget(row, 4, population);

        // pingState 0 shows the measured latency, so 48 ms reads "48"; 1 shows a red "Offline";
        // any other state shows a dash.
        QTableWidgetItem *ping = nullptr;
        if (world->pingState == 0) {
            ping = TextItem(QString::number(world->latencyMs), Qt::AlignCenter);
        } else if (world->pingState == 1) {
            ping = TextItem(QStringLiteral("Offline"), Qt::AlignCenter);
            ping->setForeground(QColor(250, 30, 30));
        } else {
            ping = TextItem(QStringLiteral("-"), Qt::AlignCenter);
        }
        twg_servers->setItem(row, 5, ping);
    }
    if (twg_servers->rowCount() == 0)
        return;
    // The search compares the shared pointers, not the world ids, so the selection is kept only
    // when the same ServerInfo object is still in the list. The null test keeps a missing earlier
    // choice from matching an empty entry; row 0 is selected then.
    const auto kept = previous ? std::find(m_shown.begin(), m_shown.end(), previous) : m_shown.end();
    twg_servers->setCurrentCell(kept == m_shown.end() ? 0 : int(kept - m_shown.begin()), 0);
}

void dlg_servers::SetPremiumDays(quint32 days)
{
    const GameState *state = GameState::Current();
    if (!state)
        return;
    // With 12 days the line reads text 338, a colon, text 2426 and then "[12 text 340]". The arg
    // call with several strings fills all places in one pass, so a percent sign inside a
    // translated text is not replaced again.
    if (days > 0)
        lbl_premium->setText(QStringLiteral("%1 : %2 [%3 %4]")
                                 .arg(state->GetText(338), state->GetText(2426), QString::number(days),
                                      state->GetText(340)));
    else
        lbl_premium->setText(QStringLiteral("%1 : %2").arg(state->GetText(338), state->GetText(339)));
}

void dlg_servers::SetErrorText(const QString &text) { lbl_error->setText(text); }

QString dlg_servers::ErrorText() const { return lbl_error->text(); }

QString dlg_servers::PremiumText() const { return lbl_premium->text(); }

// With the focus on the table the arrow keys move through the worlds and Return reaches
// eventFilter.
void dlg_servers::FocusTable() { twg_servers->setFocus(Qt::OtherFocusReason); }

bool dlg_servers::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Key_Return is the main key and Key_Enter the one on the number pad.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // The list opens under the Return that logged in: that key held
            // down chooses no world.
            if (!key->isAutoRepeat())
                on_pb_confirm_clicked();
            // Repeats are swallowed too; passed on, they could reach QDialog, which takes Return
            // as a click on its default button.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void dlg_servers::keyPressEvent(QKeyEvent *e)
{
    // Escape held to cancel the wait for a world's characters repeats on
    // into the list once the wait box is gone; only a press of its own
    // leaves the list.
    if (e->key() == Qt::Key_Escape && e->isAutoRepeat()) {
        e->accept();
        return;
    }
    // For a fresh Escape QDialog calls reject, which hides the window without emitting
    // signal_rejected.
    QDialog::keyPressEvent(e);
}

// The dialog does not hide itself after a valid choice; it only stores the id and emits the
// signal.
void dlg_servers::on_pb_confirm_clicked()
{
    // The row of an empty list entry has no items, so selecting it gives an empty list here and
    // ends in reject.
    const QList<QTableWidgetItem *> selected = twg_servers->selectedItems();
    if (selected.isEmpty()) {
        reject();
        return;
    }
    const int row = selected.first()->row();
    PlayerSession &session = PlayerSession::Instance();
    // The row is checked against the session's present list, not m_shown, which covers a list that
    // has become shorter since the table was filled.
    if (row < 0 || std::size_t(row) >= session.worlds.size() || !session.worlds[std::size_t(row)]) {
        reject();
        return;
    }
    // Stored before the signal, so that a directly connected receiver already finds the new world
    // in the session.
    session.selectedWorldId = session.worlds[std::size_t(row)]->id;
    emit signal_accepted();
}

void dlg_servers::on_pb_disconnect_clicked()
{
    // Hidden first, so a directly connected receiver of the signal runs with the list already off
    // the screen.
    hide();
    emit signal_rejected();
}

void dlg_servers::on_pb_premium_clicked()
{
    const GameState *state = GameState::Current();
    // Language 0 is used when there is no game state.
    WebPages::OpenShop(state ? state->GetLanguage() : 0);
}
