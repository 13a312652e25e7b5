/*
 * Turns a map of names and flags into table rows with check boxes, and reads the ticked names back
 * for the server. The boxes themselves hold the user's edits; m_names keeps the map as last set
 * and does not follow clicks. SetNames fills the table, CheckedNames walks its rows, and the save
 * slot sends that result before it closes the window.
 */
#include "ui/dialogs/houses/dlg_house_door_manage.h"

#include "net/GameConnection.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/dialogs/houses/HouseWindowParts.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/GameBtn.h"
#include "ui/widgets/RowTable.h"
#include "ui/widgets/StrokeLabel.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace {

constexpr int kBackgroundImage = 1143;

// Created without a parent: setCellWidget hands the box to the table, which then owns it.
QCheckBox *CheckBox(bool checked)
{
    auto *box = new QCheckBox;
    box->setFocusPolicy(Qt::NoFocus);
    box->setStyleSheet(QStringLiteral("QCheckBox { margin-left: 16px; }"
                                      "QCheckBox::indicator:unchecked { image: url(:/imagens/check_box_uncheck.png); }"
                                      "QCheckBox::indicator:checked { image: url(:/imagens/check_box_checked.png); }"));
    box->setChecked(checked);
    return box;
}

} // namespace

dlg_house_door_manage::dlg_house_door_manage(QWidget *parent) : QDialog(parent) { SetupForm(); }

dlg_house_door_manage::~dlg_house_door_manage() = default;

void dlg_house_door_manage::SetupForm()
{
    using namespace HouseWindowParts;
    setObjectName(QStringLiteral("dlg_house_door_manage"));
    const Frame frame =
        MakeFrame(this, QSize(350, 440), kBackgroundImage, QRect(330, 10, 11, 11), QRect(0, 0, 350, 31));
    lbl_background = frame.background;
    pb_close = frame.close;
    pb_move = frame.move;
    lbl_title = Title(this, QRect(0, 5, 350, 20), Text(5188));
    lbl_door_info = Label(this, "lbl_door_info", QRect(30, 43, 286, 45), true, 8);
    lbl_door_info->setWordWrap(true);
    lbl_door_info->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbl_door_info->setText(Text(5191));

    tableWidget = new QTableWidget(0, 2, this);
    tableWidget->setObjectName(QStringLiteral("tableWidget"));
    tableWidget->setGeometry(20, 102, 315, 279);
    StyleTable(tableWidget, 25);
    tableWidget->setColumnWidth(0, 50);
    tableWidget->setColumnWidth(1, 250);
    pb_save = HouseWindowParts::Button(this, "pb_save", QRect(219, 402, 121, 25), Text(1812));
    // Binds slots named on_<object name>_<signal> to the children, so it has to run after they
    // exist and have their names. Renaming pb_save in one place alone would leave its slot
    // unconnected.
    QMetaObject::connectSlotsByName(this);
}

void dlg_house_door_manage::SetNames(const QMap<QString, bool> &names)
{
    m_names = names;
    // With sorting on, writing a cell of the sorted column can move its row at once, and the next
    // write to the same row number would hit another name.
    tableWidget->setSortingEnabled(false);
    RowTable::Clear(tableWidget);
    tableWidget->setRowCount(names.size());
    int row = 0;
    for (auto it = names.begin(); it != names.end(); ++it, ++row) {
        // An empty item under the box, so sorting moves the whole row.
        tableWidget->setItem(row, 0, new QTableWidgetItem);
        tableWidget->setCellWidget(row, 0, CheckBox(it.value()));
        QTableWidgetItem *name = HouseWindowParts::TextItem(it.key());
        name->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        tableWidget->setItem(row, 1, name);
    }
    tableWidget->sortItems(1, Qt::AscendingOrder);
    // sortItems left the sort indicator on column 1, so switching sorting back on keeps the names
    // ascending.
    tableWidget->setSortingEnabled(true);
}

// Follows the row order: with Ann ticked, Bob not and Cid ticked, the result is Ann, Cid. With
// nothing ticked the list is empty, and saving still sends it.
QStringList dlg_house_door_manage::CheckedNames() const
{
    QStringList names;
    for (int row = 0; row < tableWidget->rowCount(); ++row) {
        const auto *box = qobject_cast<const QCheckBox *>(tableWidget->cellWidget(row, 0));
        const QTableWidgetItem *name = tableWidget->item(row, 1);
        if (box && box->isChecked() && name)
            names << name->text();
    }
    return names;
}

void dlg_house_door_manage::on_pb_save_clicked()
{
    // The names are read before Close, since hiding the window can delete it together with its
    // table.
    GameConnection::Instance().SendHouseDoorSave(CheckedNames());
    Close();
}

void dlg_house_door_manage::on_pb_close_clicked() { Close(); }

void dlg_house_door_manage::Close() { CloseGameWindow(this, WindowId::HouseDoorManage); }

bool dlg_house_door_manage::event(QEvent *e)
{
    // Handled before QDialog sees the key, because its own Escape handling would reject the dialog
    // without going through CloseGameWindow.
    if (FormParts::IsEscape(e)) {
        Close();
        return true;
    }
    return QDialog::event(e);
}
