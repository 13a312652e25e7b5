// The login window as an object: its form, painting, keys, cursor, sound
// toggle and web links. The login and play steps are in dlg_login_flow.cpp,
// the character page in dlg_login_chars.cpp.
#include "ui/dialogs/login/dlg_login.h"

#include "core/ClientGlobals.h"
#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "core/SoundManager.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/widgets/WebPages.h"
#include "ui/dialogs/login/dlg_device_code.h"
#include "ui/dialogs/login/dlg_servers.h"
#include "ui/widgets/GameBtn.h"
#include "ui/widgets/Skin.h"
#include "ui/widgets/StrokeLabel.h"
#include "ui/widgets/WholeCharacters.h"
#include "ui/widgets/gBtnChar.h"
#include "ui/widgets/gLineEdit.h"
#include "world/Creature.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWindow>

namespace {

constexpr int LoginBackground = 1;
constexpr int SelectionBackground = 2;
// The picture for music off is the next number, 512; SetSoundButton adds the 1.
constexpr int SoundOnImage = 511;
// Fills the window before the page picture is drawn, and so shows wherever the window is larger
// than the picture.
const QColor Backdrop(21, 19, 23);

const char *const BorderlessStyle = "QPushButton {\nborder: none;\noutline: none;\nmargin: 0px;\npadding: 0px;\n}";

const char *const FieldStyle =
    "border: 6px solid transparent;\ncolor: rgb(230, 230, 230);\nbackground: transparent;";

// The skinned button style when its pictures are embedded; else the same
// button in flat colours, so that it still reads as a button.
QString ImageButtonStyle(const QString &stem, const QColor &rest)
{
    // The stem Play_button gives :/Play_button_off.png. This one file stands for the set: when it
    // exists, the hover and press pictures are used without a test of their own.
    const QString off = QStringLiteral(":/%1_off.png").arg(stem);
    if (QFile::exists(off))
        return QStringLiteral(
                   "QPushButton { border: none; outline: none; margin: 0px; padding: 0px; color: rgb(255, 255, 255); "
                   "border-image: url(%1); }\n"
                   "QPushButton:hover:!pressed { border-image: url(:/%2_hover.png); }\n"
                   "QPushButton:pressed { border-image: url(:/%2_press.png); }")
            .arg(off, stem);
    // The three states come from one colour: QColor(90, 60, 55) gives #5a3c37 at rest, a lighter
    // shade under the mouse and a darker one while pressed.
    return QStringLiteral("QPushButton { border: none; outline: none; margin: 0px; padding: 0px; color: rgb(255, 255, 255); "
                          "background-color: %1; }\n"
                          "QPushButton:hover:!pressed { background-color: %2; }\n"
                          "QPushButton:pressed { background-color: %3; }")
        .arg(rest.name(), rest.lighter(130).name(), rest.darker(140).name());
}

// The options button's picture, or a small cog drawn here without it.
QIcon OptionsIcon()
{
    const QString path = QStringLiteral(":/imagens/options_button.png");
    if (QFile::exists(path))
        return QIcon(path);
    QPixmap pixmap(46, 46);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(230, 230, 230), 4, Qt::SolidLine, Qt::RoundCap));
    // With the origin in the middle of the 46 by 46 picture, one tooth is drawn eight times at the
    // same coordinates, turned by 45 degrees after each, which makes the full 360.
    p.translate(23, 23);
    for (int i = 0; i < 8; ++i) {
        p.drawLine(QPointF(0, 11), QPointF(0, 16));
        p.rotate(45);
    }
    p.drawEllipse(QPointF(0, 0), 10, 10);
    return QIcon(pixmap);
}

// The selection circle: the embedded picture when there is one, else a
// ring drawn here with a bright arc so that its turning shows.
QImage SelectionCircle()
{
    QImage image(QStringLiteral(":/imagens/circulo_personagem.png"));
    if (!image.isNull())
        return image;
    image = QImage(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(120, 40, 30, 200), 3));
    p.drawEllipse(QRectF(4, 4, 32, 32));
    p.setPen(QPen(QColor(250, 200, 120, 230), 3));
    // Qt counts arc angles in sixteenths of a degree from three o'clock, so this bright part spans
    // 70 degrees of the ring.
    p.drawArc(QRectF(4, 4, 32, 32), 0, 70 * 16);
    return image;
}

// A picture laid at the parent's top left corner. Callers make it before the button that belongs
// on it, since later children stack above. A missing picture gives an empty label, not an error.
QLabel *Plate(QWidget *parent, const char *name, const QString &picture, const QSize &size)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(QRect(QPoint(0, 0), size));
    label->setPixmap(QPixmap(picture));
    return label;
}

bool IsPress(const QEvent *e)
{
    // Releases do not count, since it is the press that starts something. The double click is
    // listed because Qt sends it in place of the second press of a quick pair.
    switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return true;
    default:
        return false;
    }
}

} // namespace

selCharWidget::selCharWidget(QWidget *parent) : QWidget(parent), circle(SelectionCircle()) {}

selCharWidget::~selCharWidget() = default;

// Gives the top left corner of the circle inside this widget. With two characters shown, slots 1
// and 3 are in use and stand closer together, at x 164 and 338; otherwise they are at 112 and 390.
// Slot 2 is the middle and does not depend on the count. The caller has already limited the slot
// to 1..3, so the default is not reached from here.
QPoint selCharWidget::CirclePosition(int slot, int shownCount)
{
    switch (slot) {
    case 1:
        return QPoint(shownCount == 2 ? 164 : 112, 78);
    case 2:
        return QPoint(253, 78);
    case 3:
        return QPoint(shownCount == 2 ? 338 : 390, 78);
    default:
        return QPoint();
    }
}

void selCharWidget::paintEvent(QPaintEvent *e)
{
    if (selectedSlot >= 1 && selectedSlot <= 3 && !circle.isNull()) {
        const qint64 ms = selectionTimer.isValid() ? selectionTimer.elapsed() : 0;
        // One turn takes two seconds: 500 ms give 90 degrees, and 1999 ms give almost 360 before
        // the remainder starts again at 0, so the turning has no visible jump. The angle follows
        // the clock, so the speed does not depend on how often the widget is painted.
        const double angle = double(ms % 2000) * 0.18;
        QImage turned(circle.size(), QImage::Format_ARGB32_Premultiplied);
        turned.fill(Qt::transparent);
        {
            QPainter r(&turned);
            r.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
            const QPointF centre(circle.width() / 2.0, circle.height() / 2.0);
            // Turns the picture about its own centre. Painter transforms act on the drawing in
            // reverse order: the centre moves to the origin, the rotation follows, then it moves
            // back. Without the two shifts the circle would swing around the top left corner.
            r.translate(centre);
            r.rotate(angle);
            r.translate(-centre);
            r.drawImage(0, 0, circle);
        }
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.drawImage(CirclePosition(selectedSlot, shownCount), turned);
    }
    QWidget::paintEvent(e);
}

// Builds the form first, since everything after it uses the child widgets, then fills in texts and
// saved options, and last installs the event filters, which need both pages to exist.
dlg_login::dlg_login(QWidget *parent) : QMainWindow(parent)
{
    SetupForm();
    stackedWidget->setCurrentIndex(0);

    const QFont bold = Skin::AppFont(75, 8);
    for (QWidget *w : std::initializer_list<QWidget *>{lbl_user, lbl_password, lbl_forgot, cbx_remeber, pb_login,
                                                       pb_register, le_username, le_password})
        w->setFont(bold);
    le_password->setEchoMode(QLineEdit::Password);

    ApplyTexts();
    // The argument means music off, hence the negation.
    SetSoundButton(!SoundManager::Instance().musicEnabled);

    setWindowState(Qt::WindowMaximized);
    wgt_btns->hide();
    wgt_play->hide();

    if (const GameState *state = GameState::Current()) {
        // setChecked does not emit clicked, so on_cbx_remeber_clicked does not run and the stored
        // option stays as it was.
        cbx_remeber->setChecked(state->options.remember);
        if (state->options.remember)
            le_username->setText(state->options.user);
    }

    // Without tracking, move events arrive only while a mouse button is held, and event() needs
    // them to switch the cursor as the mouse crosses the window's edge.
    setMouseTracking(true);
    stackedWidget->setMouseTracking(true);
    stackedWidget->installEventFilter(this);
    for (int i = 0; i < stackedWidget->count(); ++i) {
        stackedWidget->widget(i)->setMouseTracking(true);
        stackedWidget->widget(i)->installEventFilter(this);
    }
    centralWidget()->installEventFilter(this);
    // The stacked widget is among these children and gets the filter a second time. Qt then moves
    // the filter instead of adding it twice, so an event is still filtered once per object.
    for (QObject *child : centralWidget()->children())
        child->installEventFilter(this);
    // The line edits pass Return and Enter on, but their parents are not the
    // watched objects, so the fields are watched too.
    le_username->installEventFilter(this);
    le_password->installEventFilter(this);

    SoundManager::Instance().Play(1);
    connect(&m_messageTimer, &QTimer::timeout, this, &dlg_login::slot_timer_timeout);
}

dlg_login::~dlg_login() = default;

void dlg_login::SetupForm()
{
    setObjectName(QStringLiteral("dlg_login"));
    resize(1066, 756);
    setMinimumSize(800, 600);
    setWindowTitle(QStringLiteral("Korvalithe - Umbrathorn"));

    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralwidget"));
    central->setMinimumSize(800, 600);
    auto *layout = new QVBoxLayout(central);
    layout->setObjectName(QStringLiteral("verticalLayout_3"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    stackedWidget = new QStackedWidget(central);
    stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    QFont f = stackedWidget->font();
    f.setPointSize(8);
    stackedWidget->setFont(f);
    // The pages must not fill their own background: the page picture is painted by the main window
    // beneath them and would be hidden.
    stackedWidget->setAutoFillBackground(false);
    layout->addWidget(stackedWidget);
    setCentralWidget(central);

    // The order sets the page numbers: login becomes 0 and selection 1. paintEvent and eventFilter
    // test for 0, so swapping the two calls would exchange the pages' pictures and the action of
    // Return.
    SetupLoginPage();
    SetupSelectionPage();
    // Looks for children by object name, so both pages have to be built before it. A widget added
    // later would not get its on_ slot.
    QMetaObject::connectSlotsByName(this);
    // The plain click switches the music and the checked click the icon;
    // connected by hand since the two share one name.
    connect(pb_sound, &QPushButton::clicked, this, [this](bool checked) { SetSoundButton(checked); });
}

void dlg_login::SetupLoginPage()
{
    page_login = new QWidget();
    page_login->setObjectName(QStringLiteral("page_login"));
    stackedWidget->addWidget(page_login);

    wgt_center = new QWidget(page_login);
    wgt_center->setObjectName(QStringLiteral("wgt_center"));
    // The position is provisional, since paintEvent centres the block; its height of 281 also
    // enters the placing of the message below it.
    wgt_center->setGeometry(120, 120, 762, 281);

    auto *error = new QLabel(wgt_center);
    error->setObjectName(QStringLiteral("lbl_errror_message"));
    error->setGeometry(0, 30, 762, 20);
    error->setFont(Skin::AppFont(75, 8));
    error->setStyleSheet(QStringLiteral("color: rgb(230, 0, 0);"));
    error->setAlignment(Qt::AlignCenter);

    auto *block = new QWidget(wgt_center);
    block->setObjectName(QStringLiteral("widget"));
    block->setGeometry(242, 71, 279, 209);
    block->setFixedSize(279, 209);
    auto *column = new QVBoxLayout(block);
    column->setObjectName(QStringLiteral("verticalLayout_2"));
    column->setSpacing(3);
    // The side margins leave 279 - 2 * 28 = 223 pixels for the fields.
    column->setContentsMargins(28, 3, 28, 0);

    const QString light = QStringLiteral("color: rgb(230, 230, 230);");
    // Takes the member pointer by reference and sets it, so the label it makes is the one
    // ApplyTexts writes to later. The stretch keeps the caption at the left.
    auto captionRow = [&](QLabel *&label, const char *name, const char *rowName, const QString &text) {
        auto *row = new QHBoxLayout();
        row->setObjectName(QLatin1String(rowName));
        row->setSpacing(6);
        label = new QLabel(block);
        label->setObjectName(QLatin1String(name));
        label->setFocusPolicy(Qt::NoFocus);
        label->setStyleSheet(light);
        label->setText(text);
        row->addWidget(label);
        row->addStretch();
        column->addLayout(row);
    };
    auto field = [&](gLineEdit *&edit, const char *name) {
        edit = new gLineEdit(block);
        edit->setObjectName(QLatin1String(name));
        edit->setStyleSheet(QLatin1String(FieldStyle));
        WholeCharacters::Limit(edit, 20);
        column->addWidget(edit);
    };
    // The column stacks its rows in the order of these calls, and Tab moves through the fields in
    // the order in which they are made.
    captionRow(lbl_user, "lbl_user", "horizontalLayout_3", QStringLiteral("User"));
    field(le_username, "le_username");
    captionRow(lbl_password, "lbl_password", "horizontalLayout_4", QStringLiteral("Password"));
    field(le_password, "le_password");

    auto *rememberRow = new QHBoxLayout();
    rememberRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    cbx_remeber = new QCheckBox(block);
    cbx_remeber->setObjectName(QStringLiteral("cbx_remeber"));
    // Without its pictures the box keeps the framework's own indicator.
    QString boxStyle = QStringLiteral("QCheckBox { color: rgb(230, 230, 230); }");
    // The checked picture stands for both: if it is embedded, the unchecked one is used without a
    // further test.
    if (QFile::exists(QStringLiteral(":/imagens/check_box_checked.png")))
        boxStyle += QStringLiteral(
            "\nQCheckBox::indicator:unchecked { image: url(:/imagens/check_box_uncheck.png); }\n"
            "QCheckBox::indicator:checked { image: url(:/imagens/check_box_checked.png); }");
    cbx_remeber->setStyleSheet(boxStyle);
    cbx_remeber->setText(QStringLiteral("Remember user name"));
    rememberRow->addStretch();
    rememberRow->addWidget(cbx_remeber);
    rememberRow->addStretch();
    column->addLayout(rememberRow);
    column->addStretch();

    lbl_forgot = new QLabel(block);
    lbl_forgot->setObjectName(QStringLiteral("lbl_forgot"));
    lbl_forgot->setStyleSheet(light);
    lbl_forgot->setTextFormat(Qt::RichText);
    lbl_forgot->setAlignment(Qt::AlignCenter);
    // The label opens the link from ApplyTexts by itself, which is why there is no slot for it.
    lbl_forgot->setOpenExternalLinks(true);
    lbl_forgot->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse |
                                        Qt::LinksAccessibleByKeyboard);
    // The English texts given in the setup are what the player sees when there is no state to take
    // translated ones from.
    lbl_forgot->setText(QStringLiteral("Forgott account name or password"));
    column->addWidget(lbl_forgot);
    column->addStretch();

    auto *buttons = new QHBoxLayout();
    buttons->setObjectName(QStringLiteral("horizontalLayout_5"));
    // Made before the loop because the tuples copy the pointers: a button made inside it would not
    // reach the member.
    pb_login = new GameBtn(block);
    pb_register = new GameBtn(block);
    for (auto [button, name, text] : {std::make_tuple(pb_login, "pb_login", "Login"),
                                      std::make_tuple(pb_register, "pb_register", "Register")}) {
        button->setObjectName(QLatin1String(name));
        button->setFixedSize(90, 25);
        button->setText(QLatin1String(text));
    }
    buttons->addWidget(pb_login);
    buttons->addStretch();
    buttons->addWidget(pb_register);
    column->addLayout(buttons);

    pb_sound = new QPushButton(page_login);
    pb_sound->setObjectName(QStringLiteral("pb_sound"));
    pb_sound->setGeometry(10, 10, 46, 46);
    pb_sound->setStyleSheet(QLatin1String(BorderlessStyle));
    pb_sound->setIconSize(QSize(46, 46));
    // Checked stands for music off throughout this class, so a fresh, unchecked button means music
    // on.
    pb_sound->setCheckable(true);
    pb_sound->setFlat(true);

    pb_options = new QPushButton(page_login);
    pb_options->setObjectName(QStringLiteral("pb_options"));
    pb_options->setGeometry(59, 10, 46, 46);
    pb_options->setStyleSheet(QLatin1String(BorderlessStyle));
    pb_options->setIcon(OptionsIcon());
    pb_options->setIconSize(QSize(46, 46));

    lbl_alert_info = new StrokeLabel(page_login);
    lbl_alert_info->setObjectName(QStringLiteral("lbl_alert_info"));
    // A child of the page and not of the centre block, so paintEvent has to place it separately.
    // Made after the block, it is drawn above it where the two overlap.
    lbl_alert_info->setGeometry(130, 410, 741, 20);
    lbl_alert_info->setFont(Skin::AppFont(75, 8));
    lbl_alert_info->setStyleSheet(QStringLiteral("color: rgb(255, 85, 0);"));
    lbl_alert_info->setAlignment(Qt::AlignCenter);
}

void dlg_login::SetupSelectionPage()
{
    page_selection = new QWidget();
    page_selection->setObjectName(QStringLiteral("page_selection"));
    stackedWidget->addWidget(page_selection);

    wgt_btns = new QWidget(page_selection);
    wgt_btns->setObjectName(QStringLiteral("wgt_btns"));
    wgt_btns->setGeometry(160, 590, 494, 81);
    auto *column = new QVBoxLayout(wgt_btns);
    column->setObjectName(QStringLiteral("verticalLayout"));
    auto *row = new QHBoxLayout();
    row->setObjectName(QStringLiteral("horizontalLayout"));
    QFont plateFont(QStringLiteral("MS Sans Serif"), 8);
    plateFont.setBold(true);
    // One row per button. The slot is the address of the member pointer that the loop fills in.
    const struct {
        const char *holder, *plate, *button, *text;
        QPushButton **slot;
        int x;
    } plates[] = {
        {"widget_2", "label_2", "pb_server", "Server", &pb_server, 9},
        {"widget_4", "label_6", "pb_add_char", "Add", &pb_add_char, 10},
        {"widget_3", "label_4", "pb_del_char", "Delete", &pb_del_char, 9},
        {"widget_5", "label_8", "pb_disconnect", "Exit", &pb_disconnect, 10},
    };
    // Layout places the holder, while plate and button sit at fixed places inside it: a 94 by 26
    // button on a 114 by 36 plate leaves (114 - 94) / 2 = 10 at the sides and 5 above and below.
    for (const auto &p : plates) {
        auto *holder = new QWidget(wgt_btns);
        holder->setObjectName(QLatin1String(p.holder));
        holder->setFixedSize(114, 36);
        Plate(holder, p.plate, QStringLiteral(":/Other_button_box.png"), QSize(114, 36));
        auto *button = new QPushButton(holder);
        button->setObjectName(QLatin1String(p.button));
        button->setFixedSize(94, 26);
        button->move(p.x, 5);
        button->setFont(plateFont);
        button->setStyleSheet(ImageButtonStyle(QStringLiteral("Other_button"), QColor(90, 60, 55)));
        button->setText(QLatin1String(p.text));
        *p.slot = button;
        row->addWidget(holder);
    }
    column->addLayout(row);
    column->addStretch();
    lbl_info_erro2 = new StrokeLabel(wgt_btns);
    lbl_info_erro2->setObjectName(QStringLiteral("lbl_info_erro2"));
    lbl_info_erro2->setFont(Skin::AppFont(75, 8));
    lbl_info_erro2->setStyleSheet(QStringLiteral("color: rgb(230, 0, 0);"));
    lbl_info_erro2->setAlignment(Qt::AlignCenter);
    column->addWidget(lbl_info_erro2);

    wgt_chars = new selCharWidget(page_selection);
    wgt_chars->setObjectName(QStringLiteral("wgt_chars"));
    wgt_chars->setGeometry(260, 180, 555, 171);
    auto *carousel = new QHBoxLayout(wgt_chars);
    carousel->setObjectName(QStringLiteral("horizontalLayout_7"));
    carousel->setContentsMargins(0, 0, 3, 0);
    auto arrow = [&](const char *name) {
        auto *button = new QPushButton(wgt_chars);
        button->setObjectName(QLatin1String(name));
        button->setFixedSize(45, 56);
        // Without focus, a click on an arrow leaves the keyboard with the widget that had it.
        button->setFocusPolicy(Qt::NoFocus);
        button->setStyleSheet(QLatin1String(BorderlessStyle));
        button->setIconSize(QSize(60, 60));
        return button;
    };
    pb_char_left = arrow("pb_char_left");
    carousel->addWidget(pb_char_left);
    // Passes the addresses of the member pointers, because the buttons are made inside the loop
    // and have to be stored from there.
    for (auto [slot, name] : {std::make_pair(&pb_char1, "pb_char1"), std::make_pair(&pb_char2, "pb_char2"),
                              std::make_pair(&pb_char3, "pb_char3")}) {
        auto *button = new gBtnChar(wgt_chars);
        button->setObjectName(QLatin1String(name));
        button->setFixedSize(128, 128);
        button->setStyleSheet(QLatin1String(BorderlessStyle));
        // The checked state marks the chosen character; AnimateCharacterPreviews moves just the
        // previews of checked buttons.
        button->setCheckable(true);
        *slot = button;
        carousel->addWidget(button);
    }
    carousel->addSpacing(20);
    pb_char_right = arrow("pb_char_right");
    carousel->addWidget(pb_char_right);

    wgt_play = new QWidget(page_selection);
    wgt_play->setObjectName(QStringLiteral("wgt_play"));
    wgt_play->setGeometry(228, 470, 228, 88);
    Plate(wgt_play, "label", QStringLiteral(":/Play_button_box.png"), QSize(228, 88));
    pb_play_game = new QPushButton(wgt_play);
    pb_play_game->setObjectName(QStringLiteral("pb_play_game"));
    // Centred on the plate: 43 + 142 + 43 = 228.
    pb_play_game->setGeometry(43, 39, 142, 28);
    pb_play_game->setFixedSize(142, 28);
    QFont playFont(QStringLiteral("MS Sans Serif"), 9);
    playFont.setBold(true);
    pb_play_game->setFont(playFont);
    pb_play_game->setAutoFillBackground(false);
    pb_play_game->setStyleSheet(ImageButtonStyle(QStringLiteral("Play_button"), QColor(130, 40, 30)));
    pb_play_game->setText(QStringLiteral("Play"));
}

void dlg_login::ApplyTexts()
{
    // Without a state the texts from the setup remain. It writes to both pages, so it may run only
    // after both are built.
    const GameState *state = GameState::Current();
    if (!state)
        return;
    lbl_user->setText(state->GetText(101));
    lbl_password->setText(state->GetText(102));
    const QString recovery = WebPages::PageUrl(QStringLiteral("/pt/recuperar-senha/"));
    // Address and caption are escaped since they land inside HTML: an & in either becomes &amp;
    // and cannot break the link.
    lbl_forgot->setText(QStringLiteral("<a href=\"%1\"><span style=\" text-decoration: none; color:#E6E6E6;\">%2</span></a>")
                            .arg(recovery.toHtmlEscaped(), state->GetText(103).toHtmlEscaped()));
    cbx_remeber->setText(state->GetText(106));
    pb_login->setText(state->GetText(104));
    pb_register->setText(state->GetText(105));
    pb_server->setText(state->GetText(109));
    pb_add_char->setText(state->GetText(115));
    pb_del_char->setText(state->GetText(116));
    pb_play_game->setText(state->GetText(2287));
    pb_disconnect->setText(state->GetText(196));
}

int dlg_login::CurrentPage() const { return stackedWidget->currentIndex(); }

QString dlg_login::LoginErrorText() const { return lbl_alert_info->text(); }

QString dlg_login::SelectionErrorText() const { return lbl_info_erro2->text(); }

void dlg_login::AnimateCharacterPreviews()
{
    // Counts calls, even those in which no character is checked.
    ++m_animationPasses;
    for (gBtnChar *button : {pb_char1, pb_char2, pb_char3})
        if (button->isChecked() && button->GetPreview())
            button->GetPreview()->AdvanceAnimation();
    // Repaints the selection circle too, whose angle is worked out in paintEvent; without this
    // call it would stand still.
    wgt_chars->update();
}

void dlg_login::FocusFirstField()
{
    const GameState *state = GameState::Current();
    // Remembering needs both the option and a stored name. With the name ana stored, an empty user
    // field is filled with it and the password gets the keyboard; otherwise the user field does. A
    // name already typed is not replaced.
    const bool remembered = state && state->options.remember && !state->options.user.isEmpty();
    if (remembered && le_username->text().isEmpty())
        le_username->setText(state->options.user);
    (remembered ? le_password : le_username)->setFocus(Qt::OtherFocusReason);
}

void dlg_login::ShowLoginError(const QString &text)
{
    lbl_alert_info->setText(text);
    // Starting a running timer begins its time anew, so a second message gets its full time. The
    // selection page's message shares this timer and is cleared together with this one.
    m_messageTimer.start(kMessageMs);
}

void dlg_login::ShowSelectionError(const QString &text)
{
    lbl_info_erro2->setText(text);
    m_messageTimer.start(kMessageMs);
}

void dlg_login::SetSoundButton(bool musicOff)
{
    // Sets the look and leaves the music alone: setChecked does not emit clicked, so
    // on_pb_sound_clicked is not triggered from here.
    pb_sound->setChecked(musicOff);
    // 511 while the music is on, 512 while it is off.
    const QImage *icon = Skin::Image(SoundOnImage + (musicOff ? 1 : 0));
    if (!icon) {
        // Without the pictures a note drawn here, struck through while off.
        QPixmap pixmap(46, 46);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QColor(230, 230, 230));
        QFont font = Skin::AppFont(75, 8);
        font.setPixelSize(30);
        p.setFont(font);
        p.drawText(pixmap.rect(), Qt::AlignCenter, QString(QChar(0x266A)));
        if (musicOff) {
            p.setPen(QPen(QColor(230, 60, 40), 4, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(10, 36, 36, 10);
        }
        pb_sound->setIcon(QIcon(pixmap));
        pb_sound->setIconSize(pixmap.size());
        return;
    }
    pb_sound->setIcon(QIcon(QPixmap::fromImage(*icon)));
    // The icon takes the picture's own size, so that it is not scaled to the 46 by 46 of the
    // setup.
    pb_sound->setIconSize(icon->size());
}

// The button has changed its state before the signal comes, so this reads the new one: a click
// while the music plays checks the button and switches the music off.
void dlg_login::on_pb_sound_clicked() { SoundManager::Instance().SetMusicEnabled(!pb_sound->isChecked()); }

void dlg_login::on_pb_register_clicked() { WebPages::Open(QString()); }

void dlg_login::on_pb_options_clicked()
{
    if (GameWindowHost *host = GameWindowHost::Current())
        host->ShowWindow(WindowId::Options, true, true);
}

void dlg_login::on_cbx_remeber_clicked(bool checked)
{
    // Changes the flag alone; the stored user name stays as it is.
    if (GameState *state = GameState::Current())
        state->options.remember = checked;
}

// Clears the messages of both pages, whichever of them started the timer.
void dlg_login::slot_timer_timeout()
{
    lbl_alert_info->clear();
    lbl_info_erro2->clear();
}

// Draws the page's picture and also places the page's widgets, so that they follow it at every
// window size. A widget already in place is not changed by the same move, so the moves do not keep
// causing new paints.
void dlg_login::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int W = width();
    const int H = height();
    p.fillRect(rect(), Backdrop);
    const bool loginPage = stackedWidget->currentIndex() == 0;
    const QImage *image = Skin::Image(loginPage ? LoginBackground : SelectionBackground);
    // Without its picture the page is laid out as over one that leaves the
    // account block inside the window.
    const int imageHeight = image ? image->height() : 398 + wgt_center->height() + 40;
    // Centres the picture by height; it is negative when the picture is taller than the window.
    // Without a picture the height is 398 + 281 + 40 = 719, so a window 756 high gives 378 - 359 =
    // 19 and the block reaches from 417 to 698.
    const int y0 = H / 2 - imageHeight / 2;
    if (image)
        p.drawImage(QPoint(W / 2 - image->width() / 2, y0), *image);

    if (loginPage) {
        wgt_center->move(W / 2 - wgt_center->width() / 2, y0 + 398);
        int alertY = y0 + 405 + wgt_center->height();
        // A message below the block that would run out of the window moves into the block's upper
        // part. Without a picture and with H = 600, y0 is -59 and alertY 627; 647 exceeds 600, so
        // it becomes 376, while the block starts at 339.
        if (alertY + 20 > H)
            alertY = y0 + 435;
        lbl_alert_info->move(W / 2 - lbl_alert_info->width() / 2, alertY);
        p.setFont(Skin::AppFont(75, 8));
        p.setPen(QPen(QColor(230, 230, 230), 1));
        p.drawText(QPoint(10, H - 10), QStringLiteral("v %1.%2 Build %3").arg(1).arg(49, 2, 10, QLatin1Char('0')).arg(20261113));
        // Leaves the selection page's widgets alone; they are placed when that page is the current
        // one.
        return;
    }
    // The offsets are measured from the window's centre, not from the picture as on the login
    // page. In a window 756 high the play plate comes to 378 - 44 + 160 = 494.
    wgt_play->move(W / 2 - wgt_play->width() / 2, H / 2 - wgt_play->height() / 2 + 160);
    wgt_btns->move(W / 2 - wgt_btns->width() / 2, H / 2 - wgt_btns->height() / 2 + 240);
    wgt_chars->move(W / 2 - wgt_chars->width() / 2 - 44, H / 2 - wgt_chars->height() / 2 - 48);
}

bool dlg_login::event(QEvent *e)
{
    // The window's own events pass the filter before any of its widgets
    // sees them.
    if (e->type() == QEvent::Show && windowHandle())
        windowHandle()->installEventFilter(this);
    if (e->type() == QEvent::MouseMove) {
        GameWindowHost *host = GameWindowHost::Current();
        GameState *state = GameState::Current();
        if (host && state) {
            const QPoint cursor = QCursor::pos();
            const QRect frame = frameGeometry();
            // A rim of the frame counts as outside. For a frame from x 100 to 1165, the cursor is
            // inside from 103 to 1162.
            const bool inside = cursor.x() > frame.left() + 2 && cursor.x() < frame.right() - 2 &&
                                cursor.y() > frame.top() + 2 && cursor.y() < frame.bottom() - 2;
            if (inside) {
                // Move events come in quick succession, so the game cursor is set on entering and
                // not again for each move. The mode is written back unchanged.
                if (!host->IsGameCursorShown()) {
                    host->SetGameCursorShown(true);
                    state->SetCursorMode(state->GetCursorMode());
                }
            } else {
                host->SetGameCursorShown(false);
                QApplication::restoreOverrideCursor();
            }
        }
    }
    return QMainWindow::event(e);
}

// Sees events of the watched objects before they do; returning true keeps an event from its
// target. It turns Return and Enter into the current page's main action wherever the keyboard is
// within the window.
bool dlg_login::eventFilter(QObject *watched, QEvent *e)
{
    GameState *state = GameState::Current();
    // Keys and clicks made while a wait held the window events back reach
    // this window once they run again, also after it gave way to the game:
    // a hidden login window starts nothing with them.
    if (watched == windowHandle() && !isVisible() && IsPress(e))
        return true;
    if (state && e->type() == QEvent::KeyPress) {
        const auto *press = static_cast<QKeyEvent *>(e);
        const int key = press->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Held down, the Return of one step repeats into the next.
            if (press->isAutoRepeat())
                return true;
            if (stackedWidget->currentIndex() == 0)
                on_pb_login_clicked();
            else
                on_pb_play_game_clicked();
            // Taken here, the key does not also press a focused button. The native window is
            // watched as well as the fields, so passing the key on would let one press start the
            // step twice.
            return true;
        }
    }
    if (state && e->type() == QEvent::WindowActivate)
        state->SetCursorMode(state->GetCursorMode());
    return QMainWindow::eventFilter(watched, e);
}

// Closing the login window ends the program's run by way of the host; hiding it does not come
// through here.
void dlg_login::closeEvent(QCloseEvent *e)
{
    if (GameWindowHost *host = GameWindowHost::Current())
        host->SetRunning(false);
    e->accept();
}

void dlg_login::SetDeviceCodeMessage(quint32 textId)
{
    const GameState *state = GameState::Current();
    // A message that comes after the device window was closed is dropped.
    if (m_deviceCode && state && GameWindowHost::Current())
        m_deviceCode->SetErrorText(state->GetText(textId));
}

void dlg_login::ShowDeviceCode(bool show)
{
    if (!show) {
        if (m_deviceCode) {
            m_deviceCode->hide();
            // Deferred because this call can come from the device window's own close or send slot,
            // which still has to return. The pointer is cleared at once, so a new request makes a
            // fresh window instead of reviving the one about to go.
            m_deviceCode->deleteLater();
            m_deviceCode = nullptr;
            // Only the code's request needed the password again.
            PlayerSession::Instance().ClearPassword();
        }
        return;
    }
    // An open window is reused and keeps the code typed so far; it is just brought to the front
    // again.
    if (!m_deviceCode)
        m_deviceCode = new dlg_device_code(this);
    m_deviceCode->show();
    m_deviceCode->activateWindow();
}
