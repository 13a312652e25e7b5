// The book, the missions board and the image viewer on the offscreen
// platform, opened the way the server's messages open them, on the sample
// data set's texts, images and item types: "<ID>" pages, the writable kinds
// and the one save request; the accept button per state, the new list only
// after Yes, state updates; the viewer fitting its picture; screenshots.
#include "../trade/NpcFixture.h"

#include "fixtures/SampleDataSet.h"
#include "net/QuestWindows.h"
#include "ui/dialogs/character/dlg_quest_table.h"
#include "ui/dialogs/character/dlg_read.h"
#include "ui/dialogs/character/dlg_show_image.h"
#include "ui/widgets/GameBtn.h"
#include "ui/widgets/dlg_messagebox.h"

#include <QLabel>
#include <QRadioButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QtTest>

namespace {

QString Shot(const QString &name) { return QStringLiteral(KV_TEST_OUTPUT_DIR "/") + name; }

QuestMission Mission(uint32_t id, const char *title, uint32_t level, uint8_t state)
{
    QuestMission m;
    m.id = id;
    m.title = QLatin1String(title);
    m.description = QStringLiteral("About %1").arg(QLatin1String(title));
    m.level = level;
    m.state = state;
    return m;
}

} // namespace

class tst_QuestWindows : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void pagesOfTemplates_data();
    void pagesOfTemplates();
    void writableKinds_data();
    void writableKinds();
    void savingSendsTheTextOnceAndCloses();
    void acceptButtonFollowsTheState_data();
    void acceptButtonFollowsTheState();
    void newListOnlyAfterYes();
    void stateUpdatesAndOrder();
    void viewerFitsItsPicture();

private:
    QuestWindows &Windows() const { return *QuestWindows::Instance(); }
    dlg_read *Read() const { return m_f->windows->readWindow; }
    dlg_quest_table *Board() const { return m_f->windows->questTableWindow; }
    template <typename T> T *Child(QWidget *w, const char *name) const
    {
        return w->findChild<T *>(QLatin1String(name));
    }
    void Settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    std::unique_ptr<NpcFixture> m_f;
    std::unique_ptr<dlg_messagebox> m_box;
};

void tst_QuestWindows::initTestCase()
{
    m_f = std::make_unique<NpcFixture>();
    QVERIFY(m_f->loaded);
    QVERIFY(QuestWindows::Instance());
    m_box = std::make_unique<dlg_messagebox>();
    g_messageBox = m_box.get();
}

void tst_QuestWindows::cleanupTestCase()
{
    m_box.reset();
    m_f.reset();
}

void tst_QuestWindows::init()
{
    m_f->windows->ShowRead(false, true);
    m_f->windows->ShowQuestTable(false, true);
    m_f->windows->ShowShowImage(false, true);
    Settle();
    m_f->requests->Take();
}

void tst_QuestWindows::pagesOfTemplates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("page");
    const QString t = QString::number(SampleData::kLetterTemplateText);
    QTest::newRow("plain text as sent") << QStringLiteral("Hello <b>") << QStringLiteral("Hello <b>");
    QTest::newRow("two arguments, each with a blank on both sides")
        << QStringLiteral("<ID>%1,guard,you").arg(t) << QStringLiteral("The  guard  gave  you  a letter.");
    QTest::newRow("a text argument") << QStringLiteral("<ID>%1,:@:%2,Ann").arg(t).arg(SampleData::kKingText)
                                     << QStringLiteral("The  king  gave  Ann  a letter.");
    QTest::newRow("extra arguments dropped") << QStringLiteral("<ID>%1,a,b,c").arg(t)
                                             << QStringLiteral("The  a  gave  b  a letter.");
    QTest::newRow("an argument's own %s is never filled") << QStringLiteral("<ID>%1,%s,x").arg(t)
                                                          << QStringLiteral("The  %s  gave  x  a letter.");
    QTest::newRow("a text argument without a number as it stands")
        << QStringLiteral("<ID>%1,:@:x,y").arg(t) << QStringLiteral("The  :@:x  gave  y  a letter.");
    QTest::newRow("no argument list") << QStringLiteral("<ID>%1").arg(t) << QString();
    QTest::newRow("a template id that is no number") << QStringLiteral("<ID>abc,x") << QString();
}

void tst_QuestWindows::pagesOfTemplates()
{
    QFETCH(QString, text);
    QFETCH(QString, page);
    Windows().OpenRead(SampleData::Sign, text, 0, QString());
    QVERIFY(Read() && Read()->isVisible());
    QCOMPARE(Child<QTextEdit>(Read(), "textEdit")->toPlainText(), page);
    QCOMPARE(Child<QLabel>(Read(), "lbl_item_name")->text(), QStringLiteral("sign"));
    QCOMPARE(Child<QLabel>(Read(), "lbl_write_date")->text(), QString());
}

void tst_QuestWindows::writableKinds_data()
{
    QTest::addColumn<uint32_t>("type");
    QTest::addColumn<QString>("author");
    QTest::addColumn<bool>("writable");
    QTest::addColumn<QString>("cancel");
    QTest::newRow("a book, signed") << uint32_t(SampleData::Book) << QStringLiteral("Ann") << true << "Cancel";
    QTest::newRow("a letter, unsigned") << uint32_t(SampleData::Letter) << QString() << true << "Cancel";
    QTest::newRow("a letter, signed") << uint32_t(SampleData::Letter) << QStringLiteral("Ann") << false << "Close";
    QTest::newRow("a sign") << uint32_t(SampleData::Sign) << QString() << false << "Close";
    QTest::newRow("no such item type") << uint32_t(9999) << QString() << false << "Close";
}

void tst_QuestWindows::writableKinds()
{
    QFETCH(uint32_t, type);
    QFETCH(QString, author);
    QFETCH(bool, writable);
    QFETCH(QString, cancel);
    Windows().OpenRead(type, QStringLiteral("text"), 1767225600000, author);
    QCOMPARE(Read()->IsWritable(), writable);
    QCOMPARE(Child<GameBtn>(Read(), "pb_save")->isEnabled(), writable);
    QCOMPARE(Child<QTextEdit>(Read(), "textEdit")->isReadOnly(), !writable);
    QCOMPARE(Child<QLabel>(Read(), "lbl_title")->text(), QLatin1String(writable ? "Write" : "Read"));
    QCOMPARE(Child<GameBtn>(Read(), "pb_cancel")->text(), cancel);
    QCOMPARE(Child<QLabel>(Read(), "lbl_write_name")->text(), author);
    QVERIFY(!Child<QLabel>(Read(), "lbl_write_date")->text().isEmpty());
}

void tst_QuestWindows::savingSendsTheTextOnceAndCloses()
{
    Windows().OpenRead(SampleData::Book, QStringLiteral("Dear"), 0, QString());
    dlg_read *read = Read();
    Child<QTextEdit>(read, "textEdit")->setPlainText(QStringLiteral("Hi!"));
    read->grab().save(Shot(QStringLiteral("questwindows_book.png")));
    Child<GameBtn>(read, "pb_save")->click();
    QVERIFY(!Read());
    Settle();
    QCOMPARE(m_f->requests->Take(), QStringList{QStringLiteral("a20300486921")});
}

void tst_QuestWindows::acceptButtonFollowsTheState_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("remaining");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("reroll");
    QTest::newRow("new, accepts left") << 0 << 2 << "Accept" << true << true;
    QTest::newRow("new, none left") << 0 << 0 << "Accept" << false << false;
    QTest::newRow("in progress") << 1 << 2 << "Accepted" << true << false;
    QTest::newRow("done") << 2 << 2 << "Accept" << false << true;
    QTest::newRow("finished") << 3 << 2 << "Accepted" << false << true;
}

void tst_QuestWindows::acceptButtonFollowsTheState()
{
    QFETCH(int, state);
    QFETCH(int, remaining);
    QFETCH(QString, text);
    QFETCH(bool, enabled);
    QFETCH(bool, reroll);
    Windows().OpenMissionsBoard(uint8_t(remaining), 1000000, {Mission(7, "Rats", 5, uint8_t(state))});
    GameBtn *accept = Child<GameBtn>(Board(), "pb_accept");
    QCOMPARE(accept->text(), text);
    QCOMPARE(accept->isEnabled(), enabled);
    QCOMPARE(Child<GameBtn>(Board(), "pb_reroll")->isEnabled(), reroll);
    QCOMPARE(Child<GameBtn>(Board(), "pb_reroll")->text(), QStringLiteral("1,000,000"));
    QCOMPARE(Child<QTextEdit>(Board(), "textEdit")->toPlainText(), QStringLiteral("About Rats"));
    if (enabled) {
        accept->click();
        QCOMPARE(m_f->requests->Take(), QStringList{QStringLiteral("b307000000")});
    }
}

void tst_QuestWindows::newListOnlyAfterYes()
{
    Windows().OpenMissionsBoard(1, 500, {Mission(7, "Rats", 5, 0)});
    GameBtn *reroll = Child<GameBtn>(Board(), "pb_reroll");
    for (const char *answer : {"pb_no", "pb_yes"}) {
        reroll->click();
        QVERIFY(g_messageBox->isVisible());
        QVERIFY(g_messageBox->findChild<QLabel *>() != nullptr);
        g_messageBox->findChild<QPushButton *>(QLatin1String(answer))->click();
    }
    QCOMPARE(m_f->requests->Take(), QStringList{QStringLiteral("b8")});
}

void tst_QuestWindows::stateUpdatesAndOrder()
{
    Windows().OpenMissionsBoard(2, 500, {Mission(1, "Bats", 3, 0), Mission(2, "Wolves", 30, 0), Mission(3, "Apes", 9, 0)});
    auto *table = Child<QTableWidget>(Board(), "tableWidget");
    const auto titles = [table] {
        QStringList out;
        for (int r = 0; r < table->rowCount(); ++r)
            out << table->item(r, 0)->text();
        return out;
    };
    QCOMPARE(titles(), (QStringList{"Wolves", "Apes", "Bats"}));
    QCOMPARE(table->currentRow(), 0);
    Board()->grab().save(Shot(QStringLiteral("questwindows_board.png")));

    Windows().SetMissionState(2, 1);
    GameBtn *accept = Child<GameBtn>(Board(), "pb_accept");
    QCOMPARE(accept->text(), QStringLiteral("Accepted"));
    QVERIFY(!Child<GameBtn>(Board(), "pb_reroll")->isEnabled());
    Windows().SetMissionState(99, 0);
    QVERIFY(!Child<GameBtn>(Board(), "pb_reroll")->isEnabled());
    Windows().SetRemainingAccepts(0);
    QCOMPARE(Child<QLabel>(Board(), "lbl_info_2")->text(), QStringLiteral("Accepts left : 0"));

    Child<QRadioButton>(Board(), "rbt_name")->click();
    QCOMPARE(titles(), (QStringList{"Apes", "Bats", "Wolves"}));
    QCOMPARE(table->currentRow(), 0);
    QCOMPARE(Board()->Missions().size(), 3);
}

void tst_QuestWindows::viewerFitsItsPicture()
{
    Windows().ShowImage(999999);
    QVERIFY(m_f->windows->showImageWindow);
    QVERIFY(!m_f->windows->showImageWindow->isVisible());
    Windows().ShowImage(SampleData::kSamplePicture);
    dlg_show_image *viewer = m_f->windows->showImageWindow;
    QVERIFY(viewer->isVisible());
    QVERIFY(viewer->width() >= 160 + 6);
    QVERIFY(viewer->height() >= 120 + 40 + 22);
    QLabel *image = Child<QLabel>(viewer, "lbl_image");
    QCOMPARE(image->pixmap(Qt::ReturnByValue).size(), QSize(160, 120));
    viewer->grab().save(Shot(QStringLiteral("questwindows_picture.png")));
    Windows().ShowImage(999999);
    QCOMPARE(image->pixmap(Qt::ReturnByValue).size(), QSize(160, 120));
}

QTEST_MAIN(tst_QuestWindows)
#include "tst_questwindows.moc"
