/*
 * Shows a grid of 250 palette colours and lets the user pick one. Moving to another cell emits
 * signal_changeColor at once with slotIndex and the colour, so a listener can follow the choice
 * while the dialog is open. Confirm stores the current cell's colour in chosenColor and emits
 * signal_updateColor, while the close button stores -1 and emits nothing. Both only hide the
 * dialog, so it can be shown again with its grid already filled.
 */
#include "ui/widgets/Dialog.h"

#include "data/ColorPalette.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/GameBtn.h"
#include "ui/widgets/MoveButton.h"
#include "ui/widgets/Skin.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QTableWidget>

namespace {
constexpr int kBackgroundImage = 654;
constexpr int kRows = 10;
constexpr int kColumns = 25;
constexpr int kColours = 250;
} // namespace

Dialog::Dialog(QWidget *parent) : QDialog(parent)
{
    SetupForm();
    FormParts::MakeFrameless(this, Qt::Dialog);
    if (const QImage *image = Skin::Image(kBackgroundImage))
        lbl_background->setPixmap(QPixmap::fromImage(*image));
    const ColorPalette &palette = ColorPalette::Instance();
    // The items' own backgrounds give way to the grid's style sheet, so each
    // colour is a cell widget of its own, inside a pixel of the item that
    // shows the selection.
    for (int c = 1; c <= kColours; ++c) {
        // Colours run down the columns, starting at 1: colour 1 is at row 0, column 0, colour 11
        // at row 0, column 1, and colour 250 at row 9, column 24. SelectColor repeats this
        // arithmetic and CellColor has to reverse it, so the three must change together.
        const int row = (c - 1) % kRows, column = (c - 1) / kRows;
        tableWidget->setItem(row, column, new QTableWidgetItem);
        const QColor colour = palette.GetColor(c);
        auto *cell = new QWidget;
        auto *layout = new QHBoxLayout(cell);
        layout->setContentsMargins(1, 1, 1, 1);
        auto *swatch = new QWidget(cell);
        swatch->setStyleSheet(QStringLiteral("background-color: rgb(%1,%2,%3);")
                                  .arg(colour.red())
                                  .arg(colour.green())
                                  .arg(colour.blue()));
        layout->addWidget(swatch);
        tableWidget->setCellWidget(row, column, cell);
    }
    setModal(true);
    // Slots are matched to children by object name, so this must follow SetupForm. Coming after
    // the grid is filled, it also keeps the slots from running during construction.
    QMetaObject::connectSlotsByName(this);
}

Dialog::~Dialog() = default;

void Dialog::SetupForm()
{
    setObjectName(QStringLiteral("Dialog"));
    setWindowTitle(QStringLiteral("Dialog"));
    resize(320, 191);

    // Made first, so that every later child is stacked above the picture.
    lbl_background = new QLabel(this);
    lbl_background->setObjectName(QStringLiteral("lbl_background"));
    lbl_background->setGeometry(0, 0, 320, 191);

    tableWidget = new QTableWidget(kRows, kColumns, this);
    tableWidget->setObjectName(QStringLiteral("tableWidget"));
    // The size fits the cells exactly, 25 columns and 10 rows of 12 pixels, so nothing needs
    // scrolling.
    tableWidget->setGeometry(10, 30, 300, 120);
    for (QHeaderView *header : {tableWidget->horizontalHeader(), tableWidget->verticalHeader()}) {
        header->setVisible(false);
        header->setMinimumSectionSize(12);
        header->setDefaultSectionSize(12);
        header->setHighlightSections(false);
    }
    tableWidget->setShowGrid(false);
    tableWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tableWidget->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tableWidget->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tableWidget->setSelectionMode(QAbstractItemView::SingleSelection);
    tableWidget->setStyleSheet(QStringLiteral("QTableWidget { background: transparent; border: 1px; }\n"
                                              "QTableWidget::item { border: 1px; }\n"
                                              "QTableWidget::item:selected { background-color: white; }"));

    lbl_title = FormParts::Label(this, "lbl_title", QRect(11, 4, 283, 20),
                                 QStringLiteral("color: rgb(230, 230, 230);"), true);
    lbl_title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lbl_title->setText(QStringLiteral("Select Color"));
    pb_Title = FormParts::Mover(this, "pb_Title", QRect(0, 2, 320, 20), this);
    // It overlaps the mover strip and must be made after it to lie on top and receive clicks.
    pb_close = FormParts::CloseButton(this, "pb_close", QRect(298, 10, 11, 11));
    pb_confirm = FormParts::GreyButton(this, "pb_confirm", QRect(228, 156, 83, 25), QStringLiteral("Confirm"));
    pb_confirm->setMaximumSize(116, 41);
}

void Dialog::SelectColor(std::uint8_t color)
{
    chosenColor = color;
    // Numbers without a cell, 0 and 251 to 255, clear the current cell but still stay in
    // chosenColor; the change slot ignores the null item.
    if (color == 0 || color > kColours) {
        tableWidget->setCurrentItem(nullptr);
        return;
    }
    // Colour 37 selects row 6, column 3. If that changes the current cell, the slot below emits
    // signal_changeColor just as for a click, so slotIndex should be set before this call.
    tableWidget->setCurrentCell((color - 1) % kRows, (color - 1) / kRows);
}

void Dialog::FocusColorTable() { tableWidget->setFocus(Qt::OtherFocusReason); }

void Dialog::on_tableWidget_currentItemChanged(QTableWidgetItem *current, QTableWidgetItem *)
{
    if (!current)
        return;
    const int color = CellColor(current->row(), current->column());
    if (color <= kColours)
        emit signal_changeColor(std::uint8_t(slotIndex), std::uint8_t(color));
}

void Dialog::on_pb_confirm_clicked()
{
    // With no current cell, chosenColor keeps what SelectColor stored. It is settled before the
    // signal because a directly connected receiver runs inside the emit.
    if (const QTableWidgetItem *current = tableWidget->currentItem())
        chosenColor = CellColor(current->row(), current->column());
    emit signal_updateColor();
    hide();
}

void Dialog::on_pb_close_clicked()
{
    // SelectColor cannot store -1, since its argument is 0 to 255, so the value marks a dialog
    // closed without a choice.
    chosenColor = -1;
    hide();
}

void Dialog::paintEvent(QPaintEvent *e)
{
    {
        // The inner block ends this painter before the base class paints, as a widget can have
        // only one active painter at a time.
        QPainter p(this);
        p.fillRect(rect(), QColor(39, 27, 27));
        Skin::PaintFrame(p, rect());
    }
    QDialog::paintEvent(e);
}
