#include "ui/widgets/FormParts.h"

#include "ui/widgets/GameBtn.h"
#include "ui/widgets/MoveButton.h"
#include "ui/widgets/Skin.h"
#include "ui/widgets/StrokeLabel.h"

#include <QIcon>
#include <QLabel>
#include <QPainter>

namespace FormParts {

namespace {

template <typename T> T *Named(T *widget, const char *name, const QRect &geometry)
{
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(geometry);
    return widget;
}

void Embolden(QWidget *widget)
{
    QFont f = widget->font();
    f.setBold(true);
    widget->setFont(f);
}

} // namespace

const char *GreyButtonStyle()
{
    return "QPushButton{ color: rgb(230, 230, 230); border: none; outline: none; margin: 0px; padding: 0px; "
           "background-color: rgb(90, 90, 90); }\n"
           "QPushButton:pressed{ background-color: rgb(60, 60, 60); }";
}

const char *BorderlessStyle()
{
    return "QPushButton {\nborder: none;\noutline: none;\nmargin: 0px;\npadding: 0px;\n}";
}

GameBtn *GreyButton(QWidget *parent, const char *name, const QRect &geometry, const QString &text)
{
    GameBtn *button = Named(new GameBtn(parent), name, geometry);
    Embolden(button);
    button->setStyleSheet(QLatin1String(GreyButtonStyle()));
    button->setText(text);
    return button;
}

QPushButton *CloseButton(QWidget *parent, const char *name, const QRect &geometry)
{
    QPushButton *button = Named(new QPushButton(parent), name, geometry);
    button->setFixedSize(geometry.size());
    button->setFocusPolicy(Qt::NoFocus);
    button->setFlat(true);
    button->setStyleSheet(QLatin1String(BorderlessStyle()));
    button->setIcon(QIcon(QStringLiteral(":/imagens/close_icon.png")));
    button->setIconSize(QSize(11, 11));
    return button;
}

MoveButton *Mover(QWidget *parent, const char *name, const QRect &geometry, QWidget *target)
{
    MoveButton *button = Named(new MoveButton(parent), name, geometry);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFlat(true);
    button->setStyleSheet(QLatin1String(BorderlessStyle()));
    button->target = target;
    return button;
}

QLabel *Label(QWidget *parent, const char *name, const QRect &geometry, const QString &style, bool bold)
{
    QLabel *label = Named(new QLabel(parent), name, geometry);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(style);
    if (bold)
        Embolden(label);
    return label;
}

StrokeLabel *Stroke(QWidget *parent, const char *name, const QRect &geometry, const QString &style, bool bold)
{
    StrokeLabel *label = Named(new StrokeLabel(parent), name, geometry);
    label->setStyleSheet(style);
    if (bold)
        Embolden(label);
    return label;
}

QLabel *Picture(QWidget *parent, const char *name, const QRect &geometry, int imageId)
{
    QLabel *label = Named(new QLabel(parent), name, geometry);
    if (const QImage *image = Skin::Image(imageId))
        label->setPixmap(QPixmap::fromImage(*image));
    return label;
}

void MakeFrameless(QWidget *window, int windowType)
{
    window->setWindowFlags(Qt::WindowFlags(windowType) | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    window->setAttribute(Qt::WA_NoSystemBackground);
    window->setAttribute(Qt::WA_TranslucentBackground);
    window->setAttribute(Qt::WA_AlwaysShowToolTips);
}

void PaintSheet(QPainter &p, const QSize &size, const QColor &sheet)
{
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(QRect(QPoint(0, 0), size), sheet);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.fillRect(QRect(0, 0, size.width(), 21), QColor(80, 50, 50));
    Skin::PaintFrame(p, QRect(QPoint(0, 0), size));
}

} // namespace FormParts
