#include "ui/dialogs/character/dlg_show_image.h"

#include "ui/widgets/PlainWindowLook.h"

dlg_show_image::dlg_show_image(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_show_image"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    ApplyPlainWindowLook(this);
}

dlg_show_image::~dlg_show_image() = default;
