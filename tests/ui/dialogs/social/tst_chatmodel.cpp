// The chat model over the real chat window and main window: finding,
// opening and closing channels with the join and leave requests they send,
// the line limit, where received lines go and which show over the map,
// removing a sender's lines, the colours, and the reset at entering the game.
#include "ChatFixture.h"

#include "base/Clock.h"
#include "core/TileMessage.h"
#include "ui/dialogs/social/GameChannel.h"
#include "ui/dialogs/social/GameTab.h"

#include <QTabWidget>
#include <QtTest>

namespace {

// A channel as "type|name", or "none".
QString Named(const std::shared_ptr<GameChannel> &c)
{
    // An open trade channel gives "3|Trade". A null pointer, which the model returns when it finds
    // or opens nothing, gives "none", so a table row can expect a missing channel as plain text.
    return c ? QStringLiteral("%1|%2").arg(QString::number(c->GetType()), c->GetName()) : QStringLiteral("none");
}

// Reads the tabs from the widget itself, left to right, so a comparison checks the order of the
// tabs as well as which are open. Every page of tabChat has to be a GameTab.
QStringList Tabs(const dlg_chat *chat)
{
    const auto *tabs = chat->findChild<QTabWidget *>(QStringLiteral("tabChat"));
    QStringList out;
    for (int i = 0; i < tabs->count(); ++i) {
        const auto *tab = qobject_cast<GameTab *>(tabs->widget(i));
        out << QStringLiteral("%1|%2").arg(QString::number(tab->type), tab->name);
    }
    return out;
}

// The texts of a channel's lines, oldest first. Joined without a separator, the lines "a", "b" and
// "c" read as "abc".
QStringList Texts(const GameChannel &channel)
{
    QStringList out;
    for (const auto &line : channel.Lines())
        out << line->text;
    return out;
}

} // namespace

// All cases share one fixture. Qt Test calls init() before each data row too, not just once for
// each function, so every row starts from a reset chat.
class tst_ChatModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void findsPublicChannelsByTypeAndPrivateOnesByName_data();
    void findsPublicChannelsByTypeAndPrivateOnesByName();
    void opensAChannelOnceAndJoinsPublicOnes_data();
    void opensAChannelOnceAndJoinsPublicOnes();
    void closesTheExactChannelAndLeavesPublicOnes_data();
    void closesTheExactChannelAndLeavesPublicOnes();
    void opensNothingWithoutTheGameScreen();
    void channelKeepsItsLast300Lines();
    void speechOverTheMapExpiresWithoutBeingDrawn();
    void receivedLinesFindTheirChannel_data();
    void receivedLinesFindTheirChannel();
    void removesASendersLinesFromTheSenderChannelsOnly();
    void coloursOfLines_data();
    void coloursOfLines();
    void resetReopensTheSavedChannels();
    void leavingTheWorldEmptiesTheChannelsAndKeepsThem();

private:
    // Lives from initTestCase() to cleanupTestCase(). Whatever a case changes in it stays for the
    // next one, unless init() or the case itself puts it back.
    std::unique_ptr<ChatFixture> f;
};

void tst_ChatModel::initTestCase() { f = std::make_unique<ChatFixture>(); }

void tst_ChatModel::cleanupTestCase() { f.reset(); }

// After Reset() the default channel and "2|World" are open. The two settings for private messages
// are written here by hand because receivedLinesFindTheirChannel() changes them from row to row.
void tst_ChatModel::init()
{
    f->Reset();
    f->state->settings.autoOpenPrivate = false;
    f->state->settings.showPrivateMessage = true;
}

// The name counts for type 8 only: type 3 is found even by "whatever". A private name is compared
// without regard to case but with its blanks, so "mIRA" finds Mira and " Mira" does not.
void tst_ChatModel::findsPublicChannelsByTypeAndPrivateOnesByName_data()
{
    QTest::addColumn<quint8>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("found");
    QTest::newRow("the default channel") << quint8(0) << "" << "0|Default";
    QTest::newRow("a public channel by any name") << quint8(3) << "whatever" << "3|Trade";
    QTest::newRow("a private channel in another case") << quint8(8) << "mIRA" << "8|Mira";
    QTest::newRow("a private channel by its name untrimmed") << quint8(8) << " Mira" << "none";
    QTest::newRow("a private channel by no name") << quint8(8) << "" << "none";
    QTest::newRow("a channel not open") << quint8(5) << "" << "none";
}

void tst_ChatModel::findsPublicChannelsByTypeAndPrivateOnesByName()
{
    QFETCH(quint8, type);
    QFETCH(QString, name);
    QFETCH(QString, found);
    ChatModel &model = ChatModel::Instance();
    // Opened without a name, the channel takes its caption "Trade", which the expected "3|Trade"
    // relies on.
    model.OpenChannel(3, QString());
    model.OpenChannel(8, QStringLiteral("Mira"));
    QCOMPARE(Named(model.FindChannel(type, name)), found);
}

// Each request is written as hex: 52 and then the type for a join, so opening type 5 sends "5205".
// Private channels and channels already open expect an empty list.
void tst_ChatModel::opensAChannelOnceAndJoinsPublicOnes_data()
{
    QTest::addColumn<quint8>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<QString>("current");
    // A new channel's tab becomes the current one; an open one changes nothing.
    QTest::newRow("a public channel takes its caption") << quint8(3) << "" << "3|Trade" << QStringList{"5203"}
                                                        << "3|Trade";
    QTest::newRow("a public channel takes the name given") << quint8(5) << "Guild of Bo" << "5|Guild of Bo"
                                                           << QStringList{"5205"} << "5|Guild of Bo";
    // The open channel is returned under the name it already has, so "Other" is ignored, and its
    // tab is not brought to the front.
    QTest::newRow("a public channel already open") << quint8(2) << "Other" << "2|World" << QStringList{}
                                                   << "0|Default";
    QTest::newRow("a private channel joins nothing") << quint8(8) << "Mira" << "8|Mira" << QStringList{} << "8|Mira";
    // The channel keeps the spelling it was opened with: asking for "BO" returns "8|Bo" and makes
    // no second channel.
    QTest::newRow("a private channel already open in another case") << quint8(8) << "BO" << "8|Bo" << QStringList{}
                                                                    << "0|Default";
    QTest::newRow("a private channel without a name") << quint8(8) << "" << "none" << QStringList{} << "0|Default";
    // An unknown type is not refused. It gets the caption "Default" but stays a channel of its
    // own, with its own join request.
    QTest::newRow("a type the table lacks") << quint8(9) << "" << "9|Default" << QStringList{"5209"} << "9|Default";
}

void tst_ChatModel::opensAChannelOnceAndJoinsPublicOnes()
{
    QFETCH(quint8, type);
    QFETCH(QString, name);
    QFETCH(QString, opened);
    QFETCH(QStringList, requests);
    QFETCH(QString, current);
    ChatModel &model = ChatModel::Instance();
    // Bo has to be open beforehand for the "BO" row. Opening him makes his tab current, so the
    // default channel is selected again, and Take() empties the recorder so that only the requests
    // of the tested call are compared.
    model.OpenChannel(8, QStringLiteral("Bo"));
    f->chat->SelectChannel(0, QString());
    f->requests->Take();
    const size_t before = model.Channels().size();
    const auto channel = model.OpenChannel(type, name);
    QCOMPARE(Named(channel), opened);
    QCOMPARE(f->requests->Take(), requests);
    const GameTab *tab = f->chat->CurrentTab();
    QCOMPARE(QStringLiteral("%1|%2").arg(QString::number(tab->type), tab->name), current);
    // A new channel becomes the current tab, so a current tab still on "0|Default" means that
    // nothing was made. This holds as long as no row opens a new channel with that very type and
    // name.
    const bool made = current != QLatin1String("0|Default");
    QCOMPARE(model.Channels().size(), before + (made ? 1 : 0));
    // Model and window have to agree: one tab for each channel, also when nothing was opened.
    QCOMPARE(Tabs(f->chat).size(), int(model.Channels().size()));
}

// The left column lists what remains, in tab order. A leave request is 53 and then the type, as in
// "5303" for the trade channel; private channels send none.
void tst_ChatModel::closesTheExactChannelAndLeavesPublicOnes_data()
{
    QTest::addColumn<quint8>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QStringList>("requests");
    QTest::newRow("the default channel stays") << quint8(0) << "" << QStringList{"0|Default", "2|World", "3|Trade", "8|Mira"}
                                               << QStringList{};
    QTest::newRow("a public channel by its type") << quint8(3) << "any" << QStringList{"0|Default", "2|World", "8|Mira"}
                                                  << QStringList{"5303"};
    QTest::newRow("a private channel by its exact name") << quint8(8) << "Mira"
                                                         << QStringList{"0|Default", "2|World", "3|Trade"}
                                                         << QStringList{};
    // Closing is stricter than finding: FindChannel() takes "mira" for Mira, but CloseChannel()
    // wants the name exactly as it was opened.
    QTest::newRow("a private channel named in another case stays")
        << quint8(8) << "mira" << QStringList{"0|Default", "2|World", "3|Trade", "8|Mira"} << QStringList{};
    QTest::newRow("a channel not open") << quint8(5) << "" << QStringList{"0|Default", "2|World", "3|Trade", "8|Mira"}
                                        << QStringList{};
}

void tst_ChatModel::closesTheExactChannelAndLeavesPublicOnes()
{
    QFETCH(quint8, type);
    QFETCH(QString, name);
    QFETCH(QStringList, left);
    QFETCH(QStringList, requests);
    ChatModel &model = ChatModel::Instance();
    model.OpenChannel(3, QString());
    model.OpenChannel(8, QStringLiteral("Mira"));
    // Drops the join request of the trade channel, which would otherwise be compared together with
    // the leave request.
    f->requests->Take();
    model.CloseChannel(type, name);
    QStringList open;
    for (const auto &c : model.Channels())
        open << Named(c);
    // The channels of the model and the tabs of the window are compared with the same list, so
    // neither may keep an entry, or an order, that the other lacks.
    QCOMPARE(open, left);
    QCOMPARE(Tabs(f->chat), left);
    QCOMPARE(f->requests->Take(), requests);
}

void tst_ChatModel::opensNothingWithoutTheGameScreen()
{
    // Without a current GameState both OpenChannel() and ResetChannels() have to return without
    // touching tabs or sending requests.
    GameState::SetCurrent(nullptr);
    const auto channel = ChatModel::Instance().OpenChannel(3, QString());
    ChatModel::Instance().ResetChannels();
    // Put back before the first check: a failed QVERIFY returns from the function at once, and the
    // null state would then stay for the cases that follow.
    GameState::SetCurrent(f->state);
    QVERIFY(!channel);
    QCOMPARE(Tabs(f->chat), (QStringList{"0|Default", "2|World"}));
    QVERIFY(f->requests->Take().isEmpty());
}

// One line more than the limit is added to an empty channel, so exactly the oldest, "1", is
// dropped. The lines left run from "2" to "301", oldest at the front.
void tst_ChatModel::channelKeepsItsLast300Lines()
{
    const auto channel = ChatModel::Instance().FindChannel(0, QString());
    for (int i = 1; i <= 301; ++i)
        channel->AddMessage(ChatFixture::Line(0, QString::number(i)));
    QCOMPARE(int(channel->Lines().size()), GameChannel::kMaxLines);
    QCOMPARE(channel->Lines().front()->text, QStringLiteral("2"));
    QCOMPARE(channel->Lines().back()->text, QStringLiteral("301"));
}

// The clock stands still unless advanced, which makes the limit exact. At 2999 ms the 50 old lines
// are all there, with "recent" as the 51st. One ms later they are 3000 ms old and go when "new"
// arrives, while "recent", 1 ms old, stays.
void tst_ChatModel::speechOverTheMapExpiresWithoutBeingDrawn()
{
    // Nothing draws the speech here (as with "show messages" off): the next
    // line retires the spent ones itself.
    ScopedManualClock clock;
    ChatModel &model = ChatModel::Instance();
    for (int i = 0; i < 50; ++i)
        model.DeliverMessage(ChatFixture::Line(0, QStringLiteral("old %1").arg(i), QStringLiteral("Mira")), true);
    // No time has passed since the first line, so none is retired, however many there are.
    QCOMPARE(int(f->state->tileMessages.size()), 50);
    clock.AdvanceMs(2999);
    model.DeliverMessage(ChatFixture::Line(0, QStringLiteral("recent"), QStringLiteral("Mira")), true);
    QCOMPARE(int(f->state->tileMessages.size()), 51);
    clock.AdvanceMs(1);
    model.DeliverMessage(ChatFixture::Line(0, QStringLiteral("new"), QStringLiteral("Mira")), true);
    QStringList left;
    for (const auto &m : f->state->tileMessages)
        left << m->text;
    QCOMPARE(left, (QStringList{"recent", "new"}));
}

// The speech column is the second argument of DeliverMessage(); false stands for a localized line.
// The two settings columns decide whether a private line opens a channel and whether it shows over
// the map.
void tst_ChatModel::receivedLinesFindTheirChannel_data()
{
    QTest::addColumn<quint8>("type");
    QTest::addColumn<bool>("speech");
    QTest::addColumn<bool>("autoOpen");
    QTest::addColumn<bool>("showPrivate");
    QTest::addColumn<QString>("channel");
    QTest::addColumn<QString>("onScreen");
    QTest::addColumn<QStringList>("tabs");
    // On the map: "x,y,z|sender|private flag" of the text there, or nothing.
    QTest::newRow("speech in the default channel shows where it was said")
        << quint8(0) << true << false << true << "0|Default" << "90,91,7|Mira|0"
        << QStringList{"0|Default", "2|World", "8|Bo"};
    QTest::newRow("speech in an open public channel stays off the map")
        << quint8(2) << true << false << true << "2|World" << "" << QStringList{"0|Default", "2|World", "8|Bo"};
    // Only private lines fall back to the default channel. A line for a public channel that is not
    // open is kept nowhere and opens nothing.
    QTest::newRow("speech in a channel not open is dropped")
        << quint8(3) << true << false << true << "none" << "" << QStringList{"0|Default", "2|World", "8|Bo"};
    // The text over the map stands at 100,100,7, the player's place, instead of at 90,91,7 where
    // the line was said, and carries the flag 1.
    QTest::newRow("private speech without its channel goes to the default one")
        << quint8(8) << true << false << true << "0|Default" << "100,100,7|Mira|1"
        << QStringList{"0|Default", "2|World", "8|Bo"};
    // The setting governs only the map: the line still reaches the default channel.
    QTest::newRow("private speech shown on screen only when asked")
        << quint8(8) << true << false << false << "0|Default" << "" << QStringList{"0|Default", "2|World", "8|Bo"};
    QTest::newRow("private speech opens its channel when asked")
        << quint8(8) << true << true << true << "8|Mira" << "100,100,7|Mira|1"
        << QStringList{"0|Default", "2|World", "8|Bo", "8|Mira"};
    QTest::newRow("a localized private line opens its channel too")
        << quint8(8) << false << true << true << "8|Mira" << "100,100,7|Mira|1"
        << QStringList{"0|Default", "2|World", "8|Bo", "8|Mira"};
    QTest::newRow("a localized private line keeps its place in the default channel")
        << quint8(8) << false << false << false << "0|Default" << "" << QStringList{"0|Default", "2|World", "8|Bo"};
}

void tst_ChatModel::receivedLinesFindTheirChannel()
{
    QFETCH(quint8, type);
    QFETCH(bool, speech);
    QFETCH(bool, autoOpen);
    QFETCH(bool, showPrivate);
    QFETCH(QString, channel);
    QFETCH(QString, onScreen);
    QFETCH(QStringList, tabs);
    ChatModel &model = ChatModel::Instance();
    // Bo's channel is there to show that a private line is matched by its sender: Mira's line must
    // not land in it just because it is a private channel too.
    model.OpenChannel(8, QStringLiteral("Bo"));
    f->requests->Take();
    f->state->settings.autoOpenPrivate = autoOpen;
    f->state->settings.showPrivateMessage = showPrivate;
    auto line = ChatFixture::Line(type, QStringLiteral("hi"), QStringLiteral("Mira"), 12);
    // Differs from the player's place, 100,100,7, so the checks can tell a moved line from one
    // left where it was.
    line->position = Position(90, 91, 7);
    model.DeliverMessage(line, speech);

    // The line is looked for by its pointer, not by its text, so another line reading "hi" would
    // not count. If no channel holds it, "none" remains.
    QString holder = QStringLiteral("none");
    for (const auto &c : model.Channels())
        if (std::find(c->Lines().begin(), c->Lines().end(), line) != c->Lines().end())
            holder = Named(c);
    QCOMPARE(holder, channel);
    // Stays empty when nothing is over the map, which is what an empty onScreen column expects.
    QString shown;
    if (!f->state->tileMessages.empty()) {
        const TileMessage &m = *f->state->tileMessages.back();
        shown = QStringLiteral("%1,%2,%3|%4|%5")
                    .arg(QString::number(m.position.x), QString::number(m.position.y), QString::number(m.position.z),
                         m.sender, QString::number(m.flag));
    }
    QCOMPARE(shown, onScreen);
    QCOMPARE(Tabs(f->chat), tabs);
    // A private channel opened for a line joins nothing.
    QVERIFY(f->requests->Take().isEmpty());
    // A channel opened for a line also becomes the current tab, as one opened by hand does.
    if (autoOpen)
        QCOMPARE(f->chat->CurrentTab()->name, QStringLiteral("Mira"));
    // Speech moved to the player; a localized line kept its own place.
    if (channel == QLatin1String("0|Default") && type == 8)
        QCOMPARE(line->position, speech ? Position(100, 100, 7) : Position(90, 91, 7));
}

// Senders are compared without outer blanks and without regard to case: "  mira" removes the lines
// of "Mira" and of " MIRA ", and Bo's line "b" stays. Channels 0, 1, 3 and 5 are cleared this way;
// 2, 4, 6, 7 and 8 keep "abc".
void tst_ChatModel::removesASendersLinesFromTheSenderChannelsOnly()
{
    ChatModel &model = ChatModel::Instance();
    for (const uint8_t type : {1, 3, 4, 5, 6, 7})
        model.OpenChannel(type, QString());
    model.OpenChannel(8, QStringLiteral("Mira"));
    for (const auto &channel : model.Channels()) {
        channel->AddMessage(ChatFixture::Line(channel->GetType(), QStringLiteral("a"), QStringLiteral("Mira")));
        channel->AddMessage(ChatFixture::Line(channel->GetType(), QStringLiteral("b"), QStringLiteral("Bo")));
        channel->AddMessage(ChatFixture::Line(channel->GetType(), QStringLiteral("c"), QStringLiteral(" MIRA ")));
    }
    model.RemoveMessagesOfSender(QStringLiteral("  mira"));
    QStringList kept;
    for (const auto &channel : model.Channels())
        kept << QStringLiteral("%1:%2").arg(QString::number(channel->GetType()), Texts(*channel).join(QString()));
    // The list follows the order of opening: 0 and 2 are there from the reset, then 1 and 3 to 7
    // from the loop, and Mira's channel comes last. Type 2 therefore stands before type 1.
    QCOMPARE(kept, (QStringList{"0:b", "2:abc", "1:b", "3:b", "4:abc", "5:b", "6:abc", "7:abc", "8:abc"}));
}

void tst_ChatModel::coloursOfLines_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("colour");
    // The position in the table is the colour id. Ids past its end, such as 13 and 200, fall back
    // to "#e6e6e6", the colour of id 0.
    const char *table[] = {"#e6e6e6", "#a0a0ff", "#60f8f8", "#e6e6e6", "#e6e6e6", "#fa2828", "#50f096",
                           "#f0f000", "#ffffff", "#dc5000", "#ffa064", "#f06000", "#ebaa28"};
    for (int id = 0; id <= 12; ++id)
        QTest::newRow(qPrintable(QString::number(id))) << id << table[id];
    QTest::newRow("13") << 13 << "#e6e6e6";
    QTest::newRow("200") << 200 << "#e6e6e6";
}

void tst_ChatModel::coloursOfLines()
{
    QFETCH(int, id);
    QFETCH(QString, colour);
    QCOMPARE(ChatModel::ColorName(uint8_t(id)), colour);
}

// A reset closes whatever was open, Mira's private channel included, drops the old lines, and then
// opens the default channels followed by the saved ones.
void tst_ChatModel::resetReopensTheSavedChannels()
{
    ChatModel &model = ChatModel::Instance();
    model.OpenChannel(8, QStringLiteral("Mira"));
    model.FindChannel(0, QString())->AddMessage(ChatFixture::Line(0, QStringLiteral("old")));
    f->requests->Take();
    // 2 and 3 are open anyway; 9 is not in the table.
    f->state->settings.openChannels = {3, 5, 2, 3, 9};
    model.ResetChannels();
    // 0 and 2 are joined first, then the saved types in their saved order, each just once: the
    // later 2 and the second 3 add no request. The last request carries the saved list as it
    // stands, 03 05 02 03 09, repeats included.
    QCOMPARE(f->requests->Take(), (QStringList{"5200", "5202", "5203", "5205", "5209", "b2050305020309"}));
    QCOMPARE(Tabs(f->chat), (QStringList{"0|Default", "2|World", "3|Trade", "5|Events", "9|Default"}));
    QCOMPARE(f->chat->CurrentTab()->type, quint8(0));
    QVERIFY(model.FindChannel(0, QString())->Lines().empty());
    // The types reported as open leave out 0 and 2, which the reset opens by itself, and hold no
    // repeats.
    QCOMPARE(f->chat->OpenChannelTypes(), (QVector<uint8_t>{3, 5, 9}));
}

// Unlike ResetChannels(), ClearWorld() closes no tab: only the lines go, and the default channel
// is current afterwards.
void tst_ChatModel::leavingTheWorldEmptiesTheChannelsAndKeepsThem()
{
    ChatModel &model = ChatModel::Instance();
    model.OpenChannel(3, QString());
    model.FindChannel(0, QString())->AddMessage(ChatFixture::Line(0, QStringLiteral("a")));
    model.FindChannel(3, QString())->AddMessage(ChatFixture::Line(3, QStringLiteral("b")));
    f->state->ClearWorld();
    for (const auto &channel : model.Channels())
        QVERIFY(channel->Lines().empty());
    QCOMPARE(Tabs(f->chat), (QStringList{"0|Default", "2|World", "3|Trade"}));
    QCOMPARE(f->chat->CurrentTab()->type, quint8(0));
    QVERIFY(f->state->tileMessages.empty());
}

// The widgets need the QApplication that this macro sets up. The moc output is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(tst_ChatModel)
#include "tst_chatmodel.moc"
