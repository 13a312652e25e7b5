#include "ui/dialogs/bestiary/TrackerForm.h"

#include "ui/widgets/FormParts.h"
#include "ui/widgets/MoveButton.h"
#include "ui/widgets/ResizeButton.h"
#include "ui/widgets/Skin.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

TrackerForm TrackerForm::Build(QDialog *window, QWidget *list, QWidget *rowAboveList, const QString &title)
{
    TrackerForm f;
    FormParts::MakeFrameless(window, Qt::Dialog);
    window->setAttribute(Qt::WA_AlwaysShowToolTips);
    window->resize(206, 331);
    window->setMinimumSize(206, 100);
    window->setMaximumWidth(206);

    auto *verticalLayout = new QVBoxLayout(window);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(2);
    verticalLayout->setContentsMargins(3, 0, 3, 0);

    f.widget = new QWidget(window);
    f.widget->setObjectName(QStringLiteral("widget"));
    f.widget->setMinimumHeight(22);
    f.widget->setMaximumSize(206, 23);
    f.lbl_title = FormParts::Label(f.widget, "lbl_title", QRect(3, 1, 192, 20),
                                   QStringLiteral("color: rgb(230, 230, 230);"), true);
    f.lbl_title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    f.lbl_title->setTextFormat(Qt::PlainText);
    f.lbl_title->setText(title);
    f.pb_move = FormParts::Mover(f.widget, "pb_move", QRect(0, 0, 206, 20), window);
    f.pb_close = FormParts::CloseButton(f.widget, "pb_close", QRect(186, 7, 11, 11));
    verticalLayout->addWidget(f.widget);
    if (rowAboveList)
        verticalLayout->addWidget(rowAboveList);

    auto *horizontalLayout = new QHBoxLayout;
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(2);
    f.verticalScrollBar = new QScrollBar(Qt::Vertical, window);
    f.verticalScrollBar->setObjectName(QStringLiteral("verticalScrollBar"));
    f.verticalScrollBar->setStyleSheet(QLatin1String(Skin::VerticalScrollBarStyle()));
    f.verticalScrollBar->setContextMenuPolicy(Qt::NoContextMenu);
    f.verticalScrollBar->setMaximum(0);
    horizontalLayout->addWidget(list);
    horizontalLayout->addWidget(f.verticalScrollBar);
    verticalLayout->addLayout(horizontalLayout);

    f.pb_resize = new ResizeButton(window);
    f.pb_resize->setObjectName(QStringLiteral("pb_resize"));
    f.pb_resize->setFixedHeight(5);
    f.pb_resize->setFocusPolicy(Qt::NoFocus);
    f.pb_resize->target = window;
    verticalLayout->addWidget(f.pb_resize);
    return f;
}

int ClampAlpha(int alpha) { return std::clamp(alpha, 0, 255); }
