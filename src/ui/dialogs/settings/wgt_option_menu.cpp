/*
 * Builds and runs one clickable menu row. Build must run once after construction: it creates the
 * icon, name and key labels and records the width the key label needs, which SetKeyWidth can later
 * override. Mouse events then arrive in event, which keeps the hover flag that paintEvent turns
 * into a highlight, and which calls the stored action.
 */
#include "ui/dialogs/settings/wgt_option_menu.h"

#include "core/GameState.h"
#include "settings/Binding.h"
#include "ui/widgets/Skin.h"
#include "ui/widgets/StrokeLabel.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Lower bound for shrinking the key text: from 9 points it may go to 8 and then 7, and stops there
// even if still too wide.
constexpr int kSmallestKeyPoints = 7;

StrokeLabel *EntryLabel(QWidget *parent, const char *name, const QSize &size, int weight, const QString &text)
{
    auto *label = new StrokeLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFixedSize(size);
    label->setFont(Skin::AppFont(weight, QApplication::font().pointSize()));
    label->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255);"));
    label->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    // Lets the mouse through to the entry behind, so a press on the text still reaches
    // wgt_option_menu::event.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setText(text);
    return label;
}

} // namespace

wgt_option_menu::wgt_option_menu(std::function<void()> action, int iconImageId, int textId, int shortcutAction,
                                 QWidget *parent)
    : QWidget(parent), m_action(std::move(action)), m_iconImageId(iconImageId), m_textId(textId),
      m_shortcutAction(shortcutAction)
{
}

wgt_option_menu::~wgt_option_menu() = default;

QString wgt_option_menu::KeyLabel(const OptionsFile &options, int shortcutAction)
{
    const std::shared_ptr<Shortcut> shortcut = options.GetShortcut(shortcutAction);
    if (!shortcut)
        return {};
    return Binding::MenuText(shortcut->key, shortcut->control, shortcut->shift, shortcut->alt);
}

void wgt_option_menu::Build(const GameState &state)
{
    const QString text = state.GetText(uint32_t(m_textId));
    setObjectName(text);
    setMouseTracking(true);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(3, 2, 2, 3);
    auto *icon = new QLabel(this);
    icon->setFixedSize(28, 28);
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Without an image the label stays blank but keeps its 28 by 28 size, so the text column does
    // not move.
    if (const QImage *image = Skin::Image(m_iconImageId))
        icon->setPixmap(QPixmap::fromImage(*image));
    layout->addWidget(icon);
    layout->addWidget(EntryLabel(this, "lbl_menu_text_1", QSize(160, 20), QFont::Bold, text));
    StrokeLabel *key = m_key =
        EntryLabel(this, "lbl_menu_key_1", QSize(50, 20), QFont::Normal, KeyLabel(state.options, m_shortcutAction));
    // A long combination is drawn a little smaller rather than cut off; one
    // too long even so needs a wider label.
    QFont font = key->font();
    // Captures font by reference, so each call measures the size the loop has just set.
    const auto advance = [&] { return QFontMetrics(Skin::PaintFont(font, true)).horizontalAdvance(key->text()); };
    while (font.pointSize() > kSmallestKeyPoints && advance() > key->width())
        font.setPointSize(font.pointSize() - 1);
    key->setFont(font);
    const int needed = advance();
    // With a width of 50, text measuring 63 at the final size asks for 65; text measuring 40
    // reports 50.
    m_keyWidthNeeded = needed > key->width() ? needed + 2 : key->width();
    layout->addWidget(key);
}

void wgt_option_menu::SetKeyWidth(int width)
{
    // Before Build there is no key label, and the call does nothing.
    if (m_key)
        m_key->setFixedWidth(width);
}

bool wgt_option_menu::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::Enter:
        m_hovered = true;
        repaint();
        break;
    case QEvent::Leave:
        m_hovered = false;
        update();
        break;
    case QEvent::MouseButtonPress:
        // The event goes on to QWidget::event after the action returns, so an action must not
        // delete this entry directly.
        if (static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton && m_action)
            m_action();
        break;
    default: break;
    }
    return QWidget::event(e);
}

void wgt_option_menu::paintEvent(QPaintEvent *e)
{
    // The block ends the painter before the base class paints; the child labels are drawn later,
    // on top of the highlight.
    if (m_hovered) {
        QPainter p(this);
        p.fillRect(rect(), QColor(130, 128, 128, 200));
    }
    QWidget::paintEvent(e);
}
