#include "ui/dialogs/social/dlg_guild_create.h"

#include "net/GameConnection.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/dialogs/social/GuildLook.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/GameBtn.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

constexpr int kBackgroundImage = 939;

} // namespace

dlg_guild_create::dlg_guild_create(QWidget *parent) : QDialog(parent)
{
    SetupForm();
    GuildLook::MakeModal(this, parent);
}

dlg_guild_create::~dlg_guild_create() = default;

void dlg_guild_create::SetupForm()
{
    setObjectName(QStringLiteral("dlg_guild_create"));
    setFixedSize(415, 297);
    const GuildLook::TitleStrip title = GuildLook::MakeTitleStrip(this, 415, QStringLiteral("Create Guild"));
    pb_close = title.pb_close;

    const QString caption = QStringLiteral("color: rgb(230, 230, 230);");
    lbl_guild_name = new QLabel(QStringLiteral("Name"), this);
    lbl_guild_name->setObjectName(QStringLiteral("lbl_guild_name"));
    lbl_guild_name->setStyleSheet(caption);
    le_char_name = GuildLook::NameEdit(this);
    lbl_guild_desc = new QLabel(QStringLiteral("Description"), this);
    lbl_guild_desc->setObjectName(QStringLiteral("lbl_guild_desc"));
    lbl_guild_desc->setStyleSheet(caption);
    tet_description = new QTextEdit(this);
    tet_description->setObjectName(QStringLiteral("tet_description"));
    tet_description->setAcceptRichText(false);
    tet_description->setFixedSize(394, 71);
    tet_description->setStyleSheet(GuildLook::FieldStyle("QTextEdit"));
    cbx_recrute = new QCheckBox(QStringLiteral("Recrute"), this);
    cbx_recrute->setObjectName(QStringLiteral("cbx_recrute"));
    cbx_recrute->setStyleSheet(
        QStringLiteral("QCheckBox { color: rgb(230, 230, 230); }"
                       "QCheckBox::indicator:unchecked { image: url(:/imagens/check_box_uncheck.png); }"
                       "QCheckBox::indicator:checked { image: url(:/imagens/check_box_checked.png); }"));
    cbx_recrute->setChecked(true);
    pb_create = GuildLook::Button(this, "pb_create", QStringLiteral("Create"), 90);
    pb_cancel = GuildLook::Button(this, "pb_cancel", QStringLiteral("Cancel"), 90);

    auto *buttons = new QHBoxLayout();
    buttons->addStretch(1);
    buttons->addWidget(pb_create);
    buttons->addWidget(pb_cancel);
    auto *body = new QVBoxLayout();
    body->setContentsMargins(9, 6, 9, 0);
    body->addWidget(lbl_guild_name);
    body->addWidget(le_char_name);
    body->addWidget(lbl_guild_desc);
    body->addWidget(tet_description);
    body->addWidget(cbx_recrute);
    body->addStretch(1);
    body->addLayout(buttons);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(3, 0, 3, 9);
    column->addWidget(title.strip);
    column->addLayout(body, 1);

    QMetaObject::connectSlotsByName(this);
}

void dlg_guild_create::on_pb_create_clicked()
{
    const QString name = le_char_name->text();
    const QString description = tet_description->toPlainText();
    const uint8_t recruiting = cbx_recrute->isChecked() ? 1 : 0;
    Close();
    GameConnection::Instance().SendGuildCreate(name, description, recruiting);
}

void dlg_guild_create::on_pb_cancel_clicked()
{
    Close();
    GameConnection::Instance().SendGuildRequest();
}

void dlg_guild_create::on_pb_close_clicked() { on_pb_cancel_clicked(); }

void dlg_guild_create::Close() { CloseGameWindow(this, WindowId::GuildCreate); }

bool dlg_guild_create::event(QEvent *event)
{
    if (FormParts::IsEscape(event)) {
        on_pb_cancel_clicked();
        return true;
    }
    return QDialog::event(event);
}

void dlg_guild_create::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    GuildLook::PaintBackground(p, rect(), kBackgroundImage);
}
