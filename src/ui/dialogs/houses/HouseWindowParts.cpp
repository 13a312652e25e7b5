/*
 * Builds the pieces that house windows have in common, so that they look and behave alike, and
 * puts house marks on the explored map. The builders create widgets under the parent they are
 * given and return pointers for the caller to fill and connect. Stacking follows the order of
 * creation, so several of them depend on what is made first. AddMark stands apart: it writes to
 * the minimap store and then has the map windows redraw.
 */
#include "ui/dialogs/houses/HouseWindowParts.h"

#include "minimap/Minimap.h"
#include "minimap/MinimapManager.h"
#include "net/MinimapWindows.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/GameBtn.h"
#include "ui/widgets/MoveButton.h"
#include "ui/widgets/PlainText.h"
#include "ui/widgets/RowTable.h"
#include "ui/widgets/Skin.h"
#include "ui/widgets/StrokeLabel.h"

#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

namespace HouseWindowParts {

namespace {

constexpr std::uint8_t kHouseMarkType = 4;
constexpr int kMapButtonImage = 805;

} // namespace

Frame MakeFrame(QDialog *window, const QSize &size, int backgroundImage, const QRect &closeAt,
                const QRect &moveAt)
{
    FormParts::MakeFrameless(window, Qt::Tool);
    window->setFixedSize(size);
    Frame frame;
    frame.background =
        FormParts::Picture(window, "lbl_background", QRect(QPoint(0, 0), size), backgroundImage);
    // Puts the picture under its siblings, so it does not cover widgets that the window made
    // before this call.
    frame.background->lower();
    // The strip comes before the close button because later siblings lie on top. In dlg_house the
    // button at (607, 10) is inside the 628 x 31 strip and would otherwise get no clicks.
    frame.move = FormParts::Mover(window, "pb_move", moveAt, window);
    frame.close = FormParts::CloseButton(window, "pb_close", closeAt);
    return frame;
}

StrokeLabel *Title(QWidget *window, const QRect &at, const QString &text)
{
    StrokeLabel *title = FormParts::Stroke(window, "lbl_title", at, QStringLiteral("color: rgb(230, 230, 230);"), true);
    title->setAlignment(Qt::AlignCenter);
    title->setText(text);
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    return title;
}

QLabel *Label(QWidget *parent, const char *name, const QRect &at, bool bold, int pointSize)
{
    QLabel *label = FormParts::Label(parent, name, at, QStringLiteral("color: rgb(230, 230, 230);"), bold);
    // The label's font is copied and only its size changed, so whatever else FormParts::Label set
    // in it is kept.
    QFont f = label->font();
    f.setPointSize(pointSize);
    label->setFont(f);
    return label;
}

void MapPreview(QWidget *parent, const QPoint &labelAt, const QPoint &buttonAt, QLabel *&label,
                QPushButton *&button)
{
    label = new QLabel(parent);
    label->setObjectName(QStringLiteral("lbl_map"));
    // The same size as HousePreview's kWidth and kHeight, written out here; change them together,
    // or the picture no longer fits the label.
    label->setGeometry(QRect(labelAt, QSize(248, 152)));
    label->setStyleSheet(QStringLiteral("background-color: black;"));
    // Made after the label so that it lies above it: in dlg_house the button at (552, 203) is
    // within the preview's lower right corner.
    button = new QPushButton(parent);
    button->setObjectName(QStringLiteral("pb_map"));
    button->setGeometry(QRect(buttonAt, QSize(28, 28)));
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QLatin1String(FormParts::BorderlessStyle()));
    button->setIcon(Skin::Icon(kMapButtonImage));
    button->setIconSize(QSize(28, 28));
}

GameBtn *Button(QWidget *parent, const char *name, const QRect &at, const QString &text)
{
    GameBtn *button = FormParts::GreyButton(parent, name, at, text);
    button->setFont(Skin::AppFont(QFont::Bold, 9));
    // Return in a list, a name or the window is no press: only a click
    // buys, saves, enters, transfers or upgrades.
    button->setAutoDefault(false);
    return button;
}

void StyleTable(QTableWidget *table, int rowHeight)
{
    RowTable::Apply(table);
    table->setFont(Skin::AppFont(QFont::Normal, 8));
    table->setWordWrap(false);
    // Narrow columns keep their widths although the header is hidden.
    table->horizontalHeader()->setMinimumSectionSize(0);
    // With fixed sections the default size holds for rows added later as well, and the user cannot
    // drag them to another height.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(rowHeight);
    table->setStyleSheet(QStringLiteral("QTableWidget { background: transparent; color: white; border: none; }"));
    table->verticalScrollBar()->setStyleSheet(QLatin1String(Skin::VerticalScrollBarStyle()));
}

// The caller has to hand the item to a table, which then owns it. Qt shows tool tips that look
// like markup as rich text, so the text is escaped for the tip but not for the cell.
QTableWidgetItem *TextItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setToolTip(PlainToolTip(text));
    return item;
}

void AddMark(const Position &at, const QString &name)
{
    const std::shared_ptr<Minimap> minimap = MinimapManager::Instance().GetMinimap(kHouseArea);
    // Without a minimap for the area the request is dropped silently.
    if (!minimap)
        return;
    MinimapMarkEntry mark;
    mark.position = at;
    mark.description = name;
    mark.type = kHouseMarkType;
    mark.id = 0;
    minimap->AddMark(mark);
    // The open maps show it now, not when they next move.
    if (MinimapWindows *windows = MinimapWindows::Instance()) {
        windows->RebuildBigMap();
        windows->RefreshVisibleMinimap();
    }
}

} // namespace HouseWindowParts
