/*
 * Shows one house's details and lets the names of its sub-owners and guests be edited as plain
 * text, one per line. SetHouse stores a copy of the house, fills the labels and splits the names
 * by role; NamesToSave joins the two edit boxes and the remaining roles into one map again. A
 * timer keeps the time left until the rent deadline current. The map, mark and timer slots do
 * nothing until a house has been set.
 */
#include "ui/dialogs/houses/dlg_house_manage.h"

#include "base/Clock.h"
#include "net/GameConnection.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/dialogs/houses/HousePreview.h"
#include "ui/dialogs/houses/HouseTownNames.h"
#include "ui/dialogs/houses/HouseWindowParts.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/GameBtn.h"
#include "ui/widgets/Skin.h"
#include "ui/widgets/StrokeLabel.h"

#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

namespace {

constexpr int kBackgroundImage = 810;

// Rich text is refused, so pasted names lose their formatting. A long name that wraps on screen is
// still one line in toPlainText.
QTextEdit *NameList(QWidget *parent, const char *name, const QRect &at)
{
    auto *edit = new QTextEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setGeometry(at);
    edit->setAcceptRichText(false);
    edit->setFont(Skin::AppFont(QFont::Normal, 9));
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setStyleSheet(QStringLiteral("QTextEdit { background: rgba(0, 0, 0, 90); color: white; }"));
    return edit;
}

// Every non-blank line, trimmed.
QStringList Names(const QTextEdit *edit)
{
    QStringList names;
    // The text " Ann ", an empty line and "Bob" give Ann and Bob. An empty box splits into one
    // empty line, which is dropped, so the result is an empty list.
    for (const QString &line : edit->toPlainText().split(QLatin1Char('\n'))) {
        const QString name = line.trimmed();
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

} // namespace

dlg_house_manage::dlg_house_manage(QWidget *parent) : QDialog(parent) { SetupForm(); }

dlg_house_manage::~dlg_house_manage() = default;

void dlg_house_manage::SetupForm()
{
    using namespace HouseWindowParts;
    setObjectName(QStringLiteral("dlg_house_manage"));
    const Frame frame =
        MakeFrame(this, QSize(671, 429), kBackgroundImage, QRect(649, 10, 11, 11), QRect(0, 0, 671, 31));
    lbl_background = frame.background;
    pb_close = frame.close;
    pb_move = frame.move;

    lbl_title = Title(this, QRect(0, 5, 671, 20), Text(2698));
    lbl_house_name_value = Label(this, "lbl_house_name_value", QRect(23, 57, 261, 20), true, 9);
    lbl_house_name_value->setAlignment(Qt::AlignCenter);
    MapPreview(this, QPoint(34, 97), QPoint(250, 216), lbl_map, pb_map);

    // One entry per detail line: caption and value share the y position, and label points to the
    // member that receives the value label. A new line needs an entry here, a member, and its text
    // set in SetHouse.
    const struct
    {
        const char *caption;
        const char *value;
        int y;
        std::uint32_t text;
        QLabel **label;
    } lines[] = {
        {"lbl_house_owner", "lbl_house_owner_value", 256, 2701, &lbl_house_owner_value},
        {"lbl_house_town", "lbl_house_town_value", 274, 2523, &lbl_house_town_value},
        {"lbl_house_size", "lbl_house_size_value", 292, 2547, &lbl_house_size_value},
        {"lbl_house_floors", "lbl_house_floors_value", 311, 2559, &lbl_house_floors_value},
        {"lbl_house_rent", "lbl_house_rent_value", 329, 2549, &lbl_house_rent_value},
        {"lbl_house_date", "lbl_house_date_value", 347, 2397, &lbl_house_date_value},
        {"lbl_house_items", "lbl_house_items_value", 365, 2390, &lbl_house_items_value},
        {"lbl_house_points", "lbl_house_points_value", 383, 342, &lbl_house_points_value},
    };
    for (const auto &line : lines) {
        Label(this, line.caption, QRect(36, line.y, 85, 16), true)->setText(Text(line.text));
        *line.label = Label(this, line.value, QRect(126, line.y, 150, 16));
    }

    Label(this, "lbl_subowners", QRect(329, 73, 141, 16), true)->setText(Text(2699));
    ted_subs = NameList(this, "ted_subs", QRect(321, 96, 157, 268));
    Label(this, "lbl_inviteds", QRect(505, 73, 131, 16), true)->setText(Text(2700));
    ted_guests = NameList(this, "ted_guests", QRect(495, 96, 157, 268));
    pb_add_mark = HouseWindowParts::Button(this, "pb_add_mark", QRect(317, 383, 131, 29), Text(2156));
    pb_save = HouseWindowParts::Button(this, "pb_save", QRect(530, 383, 121, 29), Text(1812));

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("timer"));
    // Connected by hand because the slot's name does not follow the on_ pattern that
    // connectSlotsByName looks for.
    connect(m_timer, &QTimer::timeout, this, &dlg_house_manage::slot_timer_timeout);
    m_timer->start(kTickMs);
    QMetaObject::connectSlotsByName(this);
}

void dlg_house_manage::SetHouse(const HouseManageInfo &house, const QMap<QString, std::uint8_t> &names)
{
    // Keeps its own constant copy, so the timer and the button slots do not depend on the caller's
    // object living on.
    m_house = std::make_shared<const HouseManageInfo>(house);
    DrawPreview(*m_house);
    lbl_house_name_value->setText(house.name);
    lbl_house_owner_value->setText(house.owner);
    lbl_house_town_value->setText(HouseTownNames::Name(house.town));
    lbl_house_size_value->setText(QString::number(house.size));
    lbl_house_floors_value->setText(QString::number(house.floors));
    // The L groups digits by the default locale: 1500000 reads 1,500,000 in an English one.
    lbl_house_rent_value->setText(QStringLiteral("%L1").arg(house.rent));
    lbl_house_items_value->setText(QStringLiteral("%L1/%L2").arg(house.itemsHeld).arg(house.itemLimit));
    lbl_house_points_value->setText(QStringLiteral("%L1").arg(house.points));

    QStringList subs, guests;
    // Emptied first, or names from the previous house would be saved with this one. Names with a
    // role that neither box shows are kept here, so that saving sends them back unchanged instead
    // of dropping them.
    m_otherRoles.clear();
    for (auto it = names.begin(); it != names.end(); ++it) {
        if (it.value() == kSubOwner)
            subs << it.key();
        else if (it.value() == kGuest)
            guests << it.key();
        else
            m_otherRoles.insert(it.key(), it.value());
    }
    // Replaces the whole text, so edits not yet saved are lost when the house is set again.
    ted_subs->setPlainText(subs.join(QLatin1Char('\n')));
    ted_guests->setPlainText(guests.join(QLatin1Char('\n')));
    // Sub-owners can be edited only with access 1. A disabled box keeps its text, so NamesToSave
    // still includes those names.
    ted_subs->setEnabled(house.access == 1);
    // Set at once, so the label does not show the former value until the next tick.
    lbl_house_date_value->setText(FormatTimeLeft(house.rentDeadlineMs));
}

void dlg_house_manage::DrawPreview(const HouseManageInfo &house)
{
    HousePreview::PaintInto(lbl_map, house.previewCentre, house.tiles, HouseWindowParts::kHouseArea);
    // Counts the paints, so a change in the number tells that the preview was drawn again.
    ++m_previewRevision;
}

// Gives "-" for a deadline of 0 or one already past. With 93784000 ms left, s is 93784: one day
// leaves 7384 seconds, shown as "1d 02:03:04". Parts of a second are cut off, so 1999 ms reads
// 00:00:01.
QString dlg_house_manage::FormatTimeLeft(qint64 dueMs)
{
    const qint64 now = Clock::NowMs();
    if (dueMs == 0 || dueMs < now)
        return QStringLiteral("-");
    qint64 s = (dueMs - now) / 1000;
    const qint64 days = s / 86400;
    QString text;
    if (days > 0) {
        text = QStringLiteral("%1d ").arg(days);
        // Takes the whole days out so that the hours below stay under 24. Below one day the prefix
        // is left out entirely.
        s -= days * 86400;
    }
    const qint64 h = s / 3600, m = (s % 3600) / 60, sec = s % 60;
    const QLatin1Char zero('0');
    return text + QStringLiteral("%1:%2:%3").arg(h, 2, 10, zero).arg(m, 2, 10, zero).arg(sec, 2, 10, zero);
}

void dlg_house_manage::slot_timer_timeout()
{
    // The timer starts in SetupForm, so it can fire before the first SetHouse.
    if (m_house)
        lbl_house_date_value->setText(FormatTimeLeft(m_house->rentDeadlineMs));
}

QMap<QString, std::uint8_t> dlg_house_manage::NamesToSave() const
{
    // Later steps overwrite earlier ones: a name held in m_otherRoles that is typed into a box
    // takes that box's role. A name deleted from a box is missing from the result, unless it also
    // stands in the other box or in m_otherRoles.
    QMap<QString, std::uint8_t> names = m_otherRoles;
    for (const QString &name : Names(ted_subs))
        names[name] = kSubOwner;
    // A name in both lists is a guest.
    for (const QString &name : Names(ted_guests))
        names[name] = kGuest;
    return names;
}

// Leaves the window open after sending, so editing can go on.
void dlg_house_manage::on_pb_save_clicked() { GameConnection::Instance().SendHouseSave(NamesToSave()); }

void dlg_house_manage::on_pb_map_clicked()
{
    if (!m_house)
        return;
    GameConnection::Instance().SendHouseShowMap(m_house->id);
    // Hidden after the request, so another click cannot repeat it while the button is gone.
    pb_map->hide();
}

void dlg_house_manage::on_pb_add_mark_clicked()
{
    if (m_house)
        HouseWindowParts::AddMark(m_house->markPosition, m_house->name);
}

void dlg_house_manage::on_pb_close_clicked() { Close(); }

void dlg_house_manage::Close() { CloseGameWindow(this, WindowId::HouseManage); }

bool dlg_house_manage::event(QEvent *e)
{
    // Caught ahead of QDialog, whose own Escape handling would hide the dialog without
    // CloseGameWindow.
    if (FormParts::IsEscape(e)) {
        Close();
        return true;
    }
    return QDialog::event(e);
}
