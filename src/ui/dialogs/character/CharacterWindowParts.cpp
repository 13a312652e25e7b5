/*
 * Builds the pieces that character windows are assembled from and steers their close keys. The
 * builders create Qt children of the window handed in and return plain pointers to them, so the
 * window owns the widgets and the returned structs own nothing. RouteCloseKeys stands apart: it
 * has to run once a window's children exist, and puts one shared event filter on them, which asks
 * IsShortcut about key presses as they arrive.
 */
#include "ui/dialogs/character/CharacterWindowParts.h"

#include "core/GameState.h"
#include "ui/dialogs/settings/dlg_options.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/Skin.h"
#include "ui/widgets/StrokeLabel.h"

#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTextEdit>

namespace CharacterWindowParts {

namespace {

constexpr std::uint32_t kOrderText = 2606;
constexpr std::uint32_t kNameText = 355;
constexpr std::uint32_t kLevelText = 213;

const char kLight[] = "color: white;";

// A read-only text field counts as not typing, so its keys may be routed to the window; a spin box
// counts as typing whatever its state.
bool TakesTyping(const QObject *w)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(w))
        return !line->isReadOnly();
    if (const auto *text = qobject_cast<const QTextEdit *>(w))
        return !text->isReadOnly();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(w))
        return !plain->isReadOnly();
    return qobject_cast<const QAbstractSpinBox *>(w) != nullptr;
}

// One filter serves a whole window and is its child, so it is deleted with the window it points
// to.
class CloseKeyRoute : public QObject
{
public:
    CloseKeyRoute(QWidget *window, std::uint8_t action) : QObject(window), m_window(window), m_action(action) {}

    bool eventFilter(QObject *, QEvent *e) override
    {
        if (!(FormParts::IsEscape(e) || IsShortcut(e, m_action)))
            return false;
        // The window gets the event directly and at once, and returning true keeps it from the
        // focused widget. RouteCloseKeys puts no filter on the window itself, so the event does
        // not come back here.
        QCoreApplication::sendEvent(m_window, e);
        return true;
    }

private:
    QWidget *m_window;
    std::uint8_t m_action;
};

} // namespace

void RouteCloseKeys(QWidget *window, std::uint8_t action)
{
    auto *route = new CloseKeyRoute(window, action);
    // Children at every depth are found, but their state is read just once: a field made read-only
    // later is not covered.
    for (QWidget *w : window->findChildren<QWidget *>())
        if (w->focusPolicy() != Qt::NoFocus && !TakesTyping(w))
            w->installEventFilter(route);
}

bool IsShortcut(const QEvent *e, std::uint8_t action)
{
    const GameState *state = GameState::Current();
    // The type test has to precede the cast below, which is valid for key events alone.
    if (!state || e->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<const QKeyEvent *>(e);
    // The key that opened the window, held on, repeats: that is no press.
    if (key->isAutoRepeat())
        return false;
    const Qt::KeyboardModifiers mods = key->modifiers();
    // Other modifiers, such as the keypad flag, are left out of the lookup.
    return state->options.FindShortcutAction(dlg_options::BindingKeyCode(*key), mods & Qt::ControlModifier,
                                             mods & Qt::ShiftModifier, mods & Qt::AltModifier)
           == action;
}

int VocationEmblem(std::uint8_t vocation, std::uint8_t sex)
{
    // The row is the sex (1 picks the second, any other value the first), the column the vocation
    // less one: vocation 2 gives 362 for sex 0 and 363 for sex 1. The range test below keeps
    // vocation 0 or 6 from indexing outside the table.
    static constexpr int kEmblems[2][5] = {{364, 362, 366, 368, 360}, {365, 363, 367, 369, 361}};
    return vocation >= 1 && vocation <= 5 ? kEmblems[sex == 1][vocation - 1] : 0;
}

StrokeLabel *Caption(QWidget *window, const char *name, const QRect &at)
{
    auto *label = new StrokeLabel(window);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(at);
    // Plain text shows angle brackets in a caption as they are instead of reading them as markup.
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QLatin1String(kLight));
    return label;
}

QuestFrame MakeQuestFrame(QDialog *window, int backgroundImage, std::uint32_t titleText, int titleTop)
{
    window->setFixedSize(583, 445);
    QuestFrame frame;
    frame.background = FormParts::Picture(window, "lbl_background", QRect(0, 0, 583, 445), backgroundImage);
    frame.title = Caption(window, "lbl_title", QRect(0, titleTop, 583, 20));
    frame.title->setAlignment(Qt::AlignCenter);
    frame.title->setText(Text(titleText));
    frame.move = FormParts::Mover(window, "pb_move", QRect(0, 0, 583, 31), window);
    // The close button lies inside the drag strip, so it is made after it: Qt stacks later
    // siblings on top, and in the other order the strip would take its clicks. The background
    // comes first for the same reason.
    frame.close = FormParts::CloseButton(window, "pb_close", QRect(560, 10, 11, 11));
    return frame;
}

QTableWidget *ListTable(QWidget *window, const QRect &at, int columns, int rowHeight)
{
    auto *table = new QTableWidget(0, columns, window);
    table->setObjectName(QStringLiteral("tableWidget"));
    table->setGeometry(at);
    // The vertical header sets the row heights even while hidden. The table starts with no rows,
    // so those added later get this height.
    table->verticalHeader()->setDefaultSectionSize(rowHeight);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->setShowGrid(false);
    table->setWordWrap(false);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setFont(Skin::AppFont(QFont::Normal, 8));
    table->setStyleSheet(QStringLiteral("QTableWidget { background: transparent; color: rgb(210,210,210); border: none; }")
                         + QLatin1String(Skin::VerticalScrollBarStyle()));
    return table;
}

OrderRow MakeOrderRow(QWidget *window, const QRect &at)
{
    auto *box = new QWidget(window);
    box->setGeometry(at);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    OrderRow order;
    order.label = new QLabel(Text(kOrderText), box);
    order.label->setObjectName(QStringLiteral("lbl_order"));
    order.label->setStyleSheet(QLatin1String(kLight));
    order.byName = new QRadioButton(Text(kNameText), box);
    order.byName->setObjectName(QStringLiteral("rbt_name"));
    order.byLevel = new QRadioButton(Text(kLevelText), box);
    order.byLevel->setObjectName(QStringLiteral("rbt_level"));
    // Both radio buttons share the parent box, so Qt makes them exclude each other without
    // touching radio buttons elsewhere in the window. Neither is checked here: the first choice is
    // left to the caller.
    for (QRadioButton *radio : {order.byName, order.byLevel}) {
        radio->setFocusPolicy(Qt::NoFocus);
        FormParts::LightCaption(radio);
    }
    row->addWidget(order.label);
    row->addWidget(order.byName);
    row->addWidget(order.byLevel);
    return order;
}

} // namespace CharacterWindowParts
