/*
 * The constructor stacks a title strip, a list of four fixed choices and a free text field in one
 * column, and no other code here reads what the user enters.
 */
#include "ui/dialogs/character/dlg_report.h"

#include "ui/widgets/FormParts.h"
#include "ui/widgets/MoveButton.h"
#include "ui/widgets/Skin.h"
#include "ui/widgets/StrokeLabel.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

dlg_report::dlg_report(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_report"));
    setWindowTitle(QStringLiteral("Report"));
    resize(477, 388);
    auto *column = new QVBoxLayout(this);

    auto *title = new QWidget(this);
    title->setObjectName(QStringLiteral("widget"));
    // The strip's children are placed by fixed coordinates, not by a layout, so they give it no
    // size of its own; without this height the column could squeeze it.
    title->setFixedHeight(22);
    pb_move = FormParts::Mover(title, "pb_move", QRect(0, 0, 471, 22), title);
    // The mover sits inside the strip but has to act on the whole window, so its target is changed
    // from the strip to the dialog.
    pb_move->target = this;
    lbl_title = new QLabel(QStringLiteral("Report"), title);
    lbl_title->setObjectName(QStringLiteral("lbl_title"));
    lbl_title->setGeometry(0, 3, 471, 16);
    lbl_title->setFont(Skin::AppFont(QFont::Bold, 10));
    lbl_title->setStyleSheet(QStringLiteral("color: rgb(230,230,230);"));
    lbl_title->setAlignment(Qt::AlignCenter);
    // Created last so that it lies above the title label and the mover, which both cover this
    // spot.
    pb_close = FormParts::CloseButton(title, "pb_close", QRect(458, 3, 11, 11));
    column->addWidget(title);

    label_2 = new StrokeLabel(this);
    label_2->setObjectName(QStringLiteral("label_2"));
    label_2->setText(QStringLiteral("Select rule violation:"));
    column->addWidget(label_2);
    listWidget = new QListWidget(this);
    listWidget->setObjectName(QStringLiteral("listWidget"));
    // Keeps the list from growing along with the window.
    listWidget->setFixedHeight(100);
    listWidget->addItems({QStringLiteral("Bug Abuse"), QStringLiteral("Bot / Macro"), QStringLiteral("Name"),
                          QStringLiteral("Other")});
    column->addWidget(listWidget);
    label = new StrokeLabel(this);
    label->setObjectName(QStringLiteral("label"));
    label->setText(QStringLiteral("Give us more details about your report:"));
    column->addWidget(label);
    textEdit = new QTextEdit(this);
    textEdit->setObjectName(QStringLiteral("textEdit"));
    // Formatted text that is pasted in goes in as plain text.
    textEdit->setAcceptRichText(false);
    column->addWidget(textEdit);
}

dlg_report::~dlg_report() = default;
