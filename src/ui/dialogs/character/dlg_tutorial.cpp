/*
 * Shows a list of tutorials read from an XML file and plays the chosen one as an animated GIF
 * beside its name and description. The constructor builds the widgets, connects the slots by name
 * and then fills the list with no row current. Both a click and SelectTutorial end in a change of
 * the current item, and that slot alone starts a movie and sets the texts. Each row carries its
 * tutorial's id, which leads to the entry kept in the map. Closing goes through the window host
 * when there is one.
 */
#include "ui/dialogs/character/dlg_tutorial.h"

#include "core/GameState.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/dialogs/character/CharacterWindowParts.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/MoveButton.h"
#include "ui/widgets/StrokeLabel.h"

#include <QDomDocument>
#include <QFile>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextEdit>

using namespace CharacterWindowParts;

namespace {

constexpr int kBackground = 668;
constexpr uint32_t kTitleText = 1902;
constexpr uint8_t kTutorialAction = 17;
const char kListFile[] = "tutorials/korvalithe.tut";

} // namespace

dlg_tutorial::dlg_tutorial(QWidget *parent) : QDialog(parent)
{
    // The widgets must exist before connectSlotsByName below, which matches the on_..._... slots
    // to children by object name.
    SetupForm();
    RouteCloseKeys(this, kTutorialAction);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    QMetaObject::connectSlotsByName(this);
    ReadList();
    // The keyboard coming to the list would make its first row current and
    // play it: only the server, the menu or the player choose a tutorial.
    tableWidget->setCurrentIndex(QModelIndex());
}

dlg_tutorial::~dlg_tutorial()
{
    // The movie is a member and goes before the child widgets do, so the label lets go of it while
    // both still exist.
    lbl_movie->setMovie(nullptr);
}

void dlg_tutorial::SetupForm()
{
    setObjectName(QStringLiteral("dlg_tutorial"));
    resize(640, 512);
    setMinimumSize(640, 512);
    // Made first, so it lies beneath the widgets created after it.
    lbl_background = new QLabel(this);
    lbl_background->setObjectName(QStringLiteral("lbl_background"));
    lbl_background->setGeometry(0, 0, 640, 512);
    lbl_background->setPixmap(FormParts::Pixmap(kBackground));

    lbl_title = Caption(this, "lbl_title", QRect(5, 6, 631, 20));
    lbl_title->setAlignment(Qt::AlignCenter);
    lbl_title->setStyleSheet(QStringLiteral("color: rgb(228,202,187);"));
    lbl_title->setText(Text(kTitleText));
    // Made after the title, so the mover lies over it and takes the mouse. The close button comes
    // later still, since its place is inside the mover's area and it would be covered otherwise.
    pb_move = FormParts::Mover(this, "pb_move", QRect(5, 3, 631, 31), this);
    pb_close = FormParts::CloseButton(this, "pb_close", QRect(618, 11, 11, 11));

    lbl_movie = new QLabel(this);
    lbl_movie->setObjectName(QStringLiteral("lbl_movie"));
    lbl_movie->setGeometry(20, 39, 600, 300);
    lbl_movie->setAlignment(Qt::AlignCenter);

    tableWidget = ListTable(this, QRect(12, 353, 224, 147), 1, 24);
    // Leaves 15 of the 224 pixels, a column of 209, for the scroll bar that is always shown.
    tableWidget->setColumnWidth(0, tableWidget->width() - 15);
    tableWidget->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    tableWidget->setStyleSheet(QStringLiteral("QTableWidget { background: transparent; color: white; border: none; }"));
    tableWidget->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);

    lbl_tut_name = Caption(this, "lbl_tut_name", QRect(253, 350, 371, 16));
    te_tut_desc = new QTextEdit(this);
    te_tut_desc->setObjectName(QStringLiteral("te_tut_desc"));
    te_tut_desc->setGeometry(250, 373, 375, 129);
    te_tut_desc->setReadOnly(true);
    te_tut_desc->setAcceptRichText(false);
    te_tut_desc->setFrameShape(QFrame::NoFrame);
    QFont bold = te_tut_desc->font();
    bold.setBold(true);
    te_tut_desc->setFont(bold);
    te_tut_desc->setStyleSheet(QStringLiteral("QTextEdit { background: transparent; color: white; }"));
    te_tut_desc->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    te_tut_desc->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    te_tut_desc->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
}

// Without a game state, a readable file, well-formed XML or the expected root tag the list stays
// empty and the window still opens.
void dlg_tutorial::ReadList()
{
    if (!GameState::Current())
        return;
    QFile file(QString::fromLatin1(kListFile));
    QDomDocument document;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text) || !document.setContent(&file))
        return;
    const QDomElement root = document.documentElement();
    if (root.tagName() != QLatin1String("Tutorials"))
        return;
    for (QDomElement e = root.firstChildElement(QStringLiteral("Tutorial")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("Tutorial"))) {
        TutorialEntry entry;
        // A missing or non-numeric attribute reads as 0.
        entry.Id = e.attribute(QStringLiteral("Id")).toInt();
        entry.Name = e.attribute(QStringLiteral("name")).toInt();
        entry.Description = e.attribute(QStringLiteral("description")).toInt();
        entry.File = e.attribute(QStringLiteral("file"));
        // For a repeated id the later entry replaces the earlier one in the map while both rows
        // stay, so both rows lead to the later entry.
        entries.insert(entry.Id, entry);
        const int row = tableWidget->rowCount();
        tableWidget->insertRow(row);
        auto *item = new QTableWidgetItem(Text(uint32_t(entry.Name)));
        item->setData(kIdRole, entry.Id);
        tableWidget->setItem(row, 0, item);
    }
}

QString dlg_tutorial::AnimationPath(const QString &file)
{
    // The list names a file of the folder, nothing else.
    if (file.isEmpty() || file.contains(QLatin1Char('/')) || file.contains(QLatin1Char('\\'))
        || file.contains(QLatin1String("..")) || file.contains(QLatin1Char(':')))
        return QString();
    // The extension is added here, so the list gives names without it: "intro" becomes
    // "tutorials/intro.gif".
    return QStringLiteral("tutorials/") + file + QStringLiteral(".gif");
}

void dlg_tutorial::SelectTutorial(int32_t tutorialId)
{
    // Set only here: a row the player clicks does not change it.
    m_tutorialId = tutorialId;
    for (int row = 0; row < tableWidget->rowCount(); ++row) {
        const QTableWidgetItem *item = tableWidget->item(row, 0);
        if (item && item->data(kIdRole).toInt() == tutorialId) {
            // Changing the current cell runs on_tableWidget_currentItemChanged, which starts the
            // movie. If the row is current already, no change is signalled and the movie plays on.
            tableWidget->setCurrentCell(row, 0);
            return;
        }
    }
}

void dlg_tutorial::on_tableWidget_currentItemChanged(QTableWidgetItem *current, QTableWidgetItem *)
{
    // The current item is null when the selection is cleared; the last movie and texts then stay.
    if (!GameState::Current() || !current)
        return;
    const auto it = entries.constFind(current->data(kIdRole).toInt());
    if (it == entries.constEnd())
        return;
    // The label drops the old movie before it is destroyed. When the new path is empty the picture
    // area stays blank, but the name and description are still set.
    lbl_movie->setMovie(nullptr);
    movie.reset();
    const QString path = AnimationPath(it->File);
    if (!path.isEmpty()) {
        movie = std::make_unique<QMovie>(path);
        lbl_movie->setMovie(movie.get());
        movie->start();
    }
    lbl_tut_name->setText(Text(uint32_t(it->Name)));
    te_tut_desc->setPlainText(Text(uint32_t(it->Description)));
}

void dlg_tutorial::on_pb_close_clicked() { Close(); }

void dlg_tutorial::Close()
{
    if (GameWindowHost *host = GameWindowHost::Current())
        host->ShowTutorial(false, 0, true);
    else
        hide();
}

// Escape and the tutorial shortcut both close the window and are consumed here.
bool dlg_tutorial::event(QEvent *e)
{
    if (FormParts::IsEscape(e) || IsShortcut(e, kTutorialAction)) {
        Close();
        return true;
    }
    return QDialog::event(e);
}
