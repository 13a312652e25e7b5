// Screenshots of the options dialog's six tabs (the Shortcuts tab with a
// capture open and its warning shown) and of the open option menu, as an X
// display shows them with the sample data set's pictures and English texts.
// They are kept beside the test program for a person to look at.
#include "SampleMainWindow.h"

#include "data/ImageArchive.h"
#include "platform/NativeWindowing.h"
#include "ui/dialogs/settings/dlg_option_menu.h"
#include "ui/dialogs/settings/dlg_options.h"

#include <QLabel>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

namespace {

QString OutputPath(const QString &name) { return QStringLiteral(KV_TEST_OUTPUT_DIR "/%1.png").arg(name); }

// What the display shows of a window, with a margin round it.
QImage Shot(QWidget *window, int margin)
{
    window->repaint();
    QCoreApplication::processEvents();
    const QRect area = window->frameGeometry().adjusted(-margin, -margin, margin, margin);
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

bool Near(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) <= 8 && qAbs(a.green() - b.green()) <= 8 && qAbs(a.blue() - b.blue()) <= 8;
}

} // namespace

class TstOptionsScreens : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void optionMenuOverTheMainWindow();
    void everyTabOfTheOptionsDialog();

private:
    std::unique_ptr<SampleMainWindow> m_main;
};

void TstOptionsScreens::initTestCase()
{
    // The client's own font, as start-up sets it.
    NativeWindowing::InstallFontSubstitutes();
    QApplication::setFont(QFont(QStringLiteral("Microsoft Sans Serif"), 8, QFont::Bold));
    m_main = std::make_unique<SampleMainWindow>();
    QVERIFY(m_main->loaded);
    m_main->state->options.SetDefaultShortcuts();
    m_main->window->setGeometry(60, 40, 1280, 800);
    m_main->window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main->window.get()));
}

void TstOptionsScreens::cleanupTestCase() { m_main.reset(); }

void TstOptionsScreens::optionMenuOverTheMainWindow()
{
    m_main->windows->ShowOptionMenu(true);
    dlg_option_menu *menu = m_main->windows->optionMenuWindow;
    QVERIFY(menu);
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    const QImage shot = Shot(menu, 24);
    QVERIFY(shot.save(OutputPath(QStringLiteral("option_menu"))));
    // The frame's corner sits where the menu begins.
    const QImage *corner = ImageArchive::Instance().GetImage(580);
    QVERIFY(corner);
    QVERIFY(Near(shot.pixelColor(24 + 1, 24 + 1), corner->pixelColor(1, 1)));
    m_main->windows->ShowOptionMenu(false);
}

void TstOptionsScreens::everyTabOfTheOptionsDialog()
{
    m_main->windows->ShowOptions(true, true);
    dlg_options *options = m_main->windows->optionsWindow;
    QVERIFY(options);
    QVERIFY(QTest::qWaitForWindowExposed(options));
    auto *tabs = options->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
    const QStringList names = {"general", "display", "shortcuts", "graphics", "colors", "sound"};
    const QImage *background = ImageArchive::Instance().GetImage(655);
    QVERIFY(background);
    QImage previous;
    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        QCoreApplication::processEvents();
        if (tab == dlg_options::ShortcutsTab) {
            // A capture open on the first row, given a key another action holds.
            auto *table = options->findChild<QTableWidget *>(QStringLiteral("twg_shotcuts"));
            // A click, then the second press of the double-click.
            const QPoint at = table->visualItemRect(table->item(0, 0)).center();
            QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            QTest::keyPress(table, Qt::Key_E, Qt::ControlModifier);
            QCOMPARE(options->CaptureRow(), 0);
            QVERIFY(!options->findChild<QLabel *>(QStringLiteral("lbl_alert"))->text().isEmpty());
        }
        const QImage shot = Shot(options, 0);
        QVERIFY(shot.save(OutputPath(QStringLiteral("options_%1").arg(names[tab]))));
        QVERIFY2(Near(shot.pixelColor(6, 30), background->pixelColor(6, 30)), qPrintable(names[tab]));
        QVERIFY(shot != previous);
        previous = shot;
    }
    m_main->windows->ShowOptions(false, true);
}

QTEST_MAIN(TstOptionsScreens)
#include "tst_optionsscreens.moc"
