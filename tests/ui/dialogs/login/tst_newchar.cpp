// The character creation window offscreen with the sample data set: the
// name rules, the create button, the outfit of each sex and vocation with
// its preview, the colour picker's live preview (every cell, a second
// opening, dragging it by its title), Random and Default.
#include "AccountFixture.h"
#include "ReturnKeys.h"

#include "data/ColorPalette.h"
#include "data/ItemType.h"
#include "data/ItemTypeDatabase.h"
#include "fixtures/SampleDataSet.h"
#include "ui/dialogs/login/dlg_new_char.h"
#include "ui/widgets/Dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QtTest>

namespace {

// Pixels of the preview that are not transparent.
int Painted(const QImage &image)
{
    // A pixel counts when its alpha is not zero, however faint; the comparison adds 1 or 0. A null
    // image has no rows and gives 0.
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qAlpha(image.pixel(x, y)) != 0;
    return n;
}

} // namespace

// init() gives each test a new fixture and a freshly reset creation window. The call that opens
// the colour picker does not return until the picker closes, so a test first queues a zero timer;
// its lambda runs inside the picker's own event loop, acts on it and has to close it. What it saw
// is carried out in captured locals and checked after the call. Slots count from 0, while the
// buttons, swatches and markers on the window count from 1.
class tst_NewChar : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void nameFollowsTheRules_data();
    void nameFollowsTheRules();
    void refusedNameAlertsAndAcceptedOneIsRewritten();
    void createButtonNeedsSexVocationAndThreeCharacters();
    void outfitFollowsSexAndVocation_data();
    void outfitFollowsSexAndVocation();
    void pickerPreviewsEachCellAndRestoresOnClose();
    void pickerKeepsTheConfirmedColour();
    void pickerShowsThePaletteAndTheChosenCell();
    void pickerTakesClicksArrowKeysAndConfirm();
    void randomAndDefaultChangeTheColours();
    void withoutVocationOnlyTheSlotsChange();
    void returnPressesNoButton();
    void unsetSlotLeftInThePickerTakesTheDefault_data();
    void unsetSlotLeftInThePickerTakesTheDefault();
    void closedPickerGivesTheKeysBack_data();
    void closedPickerGivesTheKeysBack();
    void pickerEveryCellClickedGivesItsColour();
    void pickerOpenedForASlotWithoutColourMarksNoCell();
    void pickerDraggedPastTheEdgesStaysOverTheMainWindow_data();
    void pickerDraggedPastTheEdgesStaysOverTheMainWindow();

private:
    // The label hands out a copy of its pixmap, so a preview kept by a test does not change when
    // the window draws a new one. No pixmap gives a null image.
    QImage Preview() const { return Label("lbl_character")->pixmap(Qt::ReturnByValue).toImage(); }
    QLabel *Label(const char *name) const { return m_window->findChild<QLabel *>(QLatin1String(name)); }
    // click() works on radio and push buttons alike and needs neither focus nor an active window.
    // A disabled button ignores it. Tests about focus use QTest::mouseClick() instead.
    void Click(const char *name) { m_window->findChild<QAbstractButton *>(QLatin1String(name))->click(); }
    QLineEdit *Name() const { return m_window->findChild<QLineEdit *>(QStringLiteral("le_name")); }
    bool CreateEnabled() const { return m_window->findChild<QWidget *>(QStringLiteral("pb_create"))->isEnabled(); }

    std::unique_ptr<AccountFixture> f;
    // Deleted by cleanup(), although the main window is its parent.
    dlg_new_char *m_window = nullptr;
};

void tst_NewChar::init()
{
    f = std::make_unique<AccountFixture>();
    // Stops here when the fixture did not come up, before a window is built on it.
    QVERIFY(f->opened);
    m_window = new dlg_new_char(f->window.get());
    // Puts the form into its starting state, male with no vocation, and shows it.
    m_window->ResetAndShow();
}

void tst_NewChar::cleanup()
{
    // Has to come before the fixture goes: deleting a child takes it off its parent's list, while
    // the parent going first would delete the window and leave this pointer behind.
    delete m_window;
    f.reset();
}

void tst_NewChar::nameFollowsTheRules_data()
{
    // An alert of 0 means that the name is accepted, and "sent" is then its rewritten form. A
    // refused name comes back empty.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<quint32>("alert");
    QTest::addColumn<QString>("sent");
    QTest::newRow("empty") << "" << 2973u << "";
    // The first letter of each word is raised and the others are lowered, so "jOHN" becomes
    // "John".
    QTest::newRow("each word capitalised") << "jOHN smith" << 0u << "John Smith";
    QTest::newRow("outer blanks dropped") << "  anna  " << 0u << "Anna";
    QTest::newRow("two blanks between words") << "ana  bea" << 2974u << "";
    // Blanks are not the same as nothing: they get 2974, while 2973 is for an empty field.
    QTest::newRow("blanks only") << "   " << 2974u << "";
    QTest::newRow("word of two letters") << "ana jo" << 2978u << "";
    QTest::newRow("three same letters") << "aaa" << 2976u << "";
    QTest::newRow("three same letters inside") << "brrra" << 2976u << "";
    QTest::newRow("no vowel") << "xyz" << 2976u << "";
    QTest::newRow("apostrophe") << "o'nea" << 2976u << "";
    QTest::newRow("digit") << "ana2" << 2976u << "";
    // An accented letter is allowed, but does not meet the need for a vowel: this name has no
    // plain one, while the "a" of the next row is enough.
    QTest::newRow("accent is no vowel") << "\u00e9br" << 2976u << "";
    QTest::newRow("accent beside a vowel") << "\u00e9va" << 0u << "\u00c9va";
    QTest::newRow("four words") << "ana bea cid dora" << 2977u << "";
    // Without the outer blanks this is 10 + 1 + 7 + 1 + 2 = 21 characters. "xy" is also too short
    // a word, yet the alert is the one for length, so length is checked first.
    QTest::newRow("21 characters before any word") << " abcdefghij abcdefg xy " << 2975u << "";
    // 10 + 1 + 9 = 20 characters: the limit itself is still accepted.
    QTest::newRow("20 characters") << "abcdefghij abcdefgha" << 0u << "Abcdefghij Abcdefgha";
}

void tst_NewChar::nameFollowsTheRules()
{
    QFETCH(QString, typed);
    QFETCH(quint32, alert);
    QFETCH(QString, sent);
    // A static check that works on the text alone; ValidateName() adds the alert and the rewriting
    // of the field.
    const dlg_new_char::NameCheck check = dlg_new_char::CheckName(typed);
    QCOMPARE(check.alert, alert);
    QCOMPARE(check.name, sent);
}

void tst_NewChar::refusedNameAlertsAndAcceptedOneIsRewritten()
{
    Name()->setText(QStringLiteral("ana jo"));
    QVERIFY(!m_window->ValidateName());
    QCOMPARE(m_window->AlertText(), f->Text(2978));
    // A refused name stays as typed, so the player can correct it.
    QCOMPARE(Name()->text(), QStringLiteral("ana jo"));
    Name()->setText(QStringLiteral(" jOHN  "));
    QVERIFY(m_window->ValidateName());
    QCOMPARE(Name()->text(), QStringLiteral("John"));
}

void tst_NewChar::createButtonNeedsSexVocationAndThreeCharacters()
{
    // Male is chosen from the start, so what is missing at this point is a vocation and a name.
    QVERIFY(!CreateEnabled());
    // Three characters alone are not enough as long as no vocation is chosen.
    QTest::keyClicks(Name(), QStringLiteral("   "));
    QVERIFY(!CreateEnabled());
    Click("rbt_mage");
    QVERIFY(CreateEnabled());
    Name()->setText(QStringLiteral("ab"));
    QVERIFY(!CreateEnabled());
    Name()->setText(QStringLiteral("   "));
    // Three blanks are enough for the button, not for the name.
    Click("pb_create");
    QCOMPARE(m_window->AlertText(), f->Text(2974));
    // The refused name stops the creation before anything is sent.
    QCOMPARE(f->requests->Take(), QStringList());
    const auto swatchesPainted = [this] {
        int painted = 0;
        for (int slot = 1; slot <= 6; ++slot)
            painted += !Label(qPrintable(QStringLiteral("lbl_cor%1").arg(slot)))->pixmap(Qt::ReturnByValue).isNull();
        return painted;
    };
    // Choosing the mage filled all six colour slots, which gives the reset below something to
    // clear.
    QCOMPARE(swatchesPainted(), 6);

    m_window->ResetAndShow();
    QCOMPARE(swatchesPainted(), 0);
    QVERIFY(Name()->text().isEmpty());
    QVERIFY(m_window->findChild<QRadioButton *>(QStringLiteral("rbt_male"))->isChecked());
    QVERIFY(!m_window->findChild<QRadioButton *>(QStringLiteral("rbt_mage"))->isChecked());
    QVERIFY(!CreateEnabled());
    QVERIFY(Preview().isNull());
}

void tst_NewChar::outfitFollowsSexAndVocation_data()
{
    QTest::addColumn<QString>("vocation");
    QTest::addColumn<quint32>("male");
    QTest::addColumn<quint32>("female");
    // The casts give the values the exact type of their column; QtTest refuses a row whose value
    // has another type.
    QTest::newRow("knight") << "rbt_knight" << quint32(SampleData::KnightMale) << quint32(SampleData::KnightFemale);
    QTest::newRow("barbarian") << "rbt_barbarian" << quint32(SampleData::BarbarianMale)
                               << quint32(SampleData::BarbarianFemale);
    QTest::newRow("mage") << "rbt_mage" << quint32(SampleData::MageMale) << quint32(SampleData::MageFemale);
    QTest::newRow("shaman") << "rbt_shaman" << quint32(SampleData::ShamanMale) << quint32(SampleData::ShamanFemale);
    QTest::newRow("archer") << "rbt_archer" << quint32(SampleData::ArcherMale) << quint32(SampleData::ArcherFemale);
}

void tst_NewChar::outfitFollowsSexAndVocation()
{
    QFETCH(QString, vocation);
    QFETCH(quint32, male);
    QFETCH(quint32, female);
    // The temporary byte array lives until the end of this statement, so the pointer stays valid
    // for the whole call.
    Click(vocation.toLatin1().constData());
    QCOMPARE(m_window->GetOutfitType(), male);
    const QImage malePreview = Preview();
    QCOMPARE(malePreview.size(), QSize(128, 128));
    // Of 128 x 128 = 16384 pixels more than 1000 must be drawn, which tells a real figure from an
    // empty or nearly empty picture.
    QVERIFY(Painted(malePreview) > 1000);

    // The slots take the look's own colours, and each swatch shows its slot.
    const ItemType *type = ItemTypeDatabase::Instance().FindType(male);
    QVERIFY(type);
    for (int slot = 0; slot < 6; ++slot) {
        // Both sides become int because QCOMPARE wants the same type on each side.
        QCOMPARE(int(m_window->GetColors()[std::size_t(slot)]), int(type->defaultColors[slot]));
        const QLabel *label = Label(qPrintable(QStringLiteral("lbl_cor%1").arg(slot + 1)));
        const QImage swatch = label->pixmap(Qt::ReturnByValue).toImage();
        QCOMPARE(swatch.size(), QSize(19, 21));
        // The middle of a swatch of 19 x 21 pixels, clear of any border.
        QCOMPARE(swatch.pixelColor(9, 10), ColorPalette::Instance().GetColor(type->defaultColors[slot]));
    }

    // Changing the sex keeps the vocation and switches the look; the colours
    // stay those already chosen until Default gives the look's own.
    Click("rbt_female");
    QCOMPARE(m_window->GetOutfitType(), female);
    // The male and female looks of the sample data draw alike in the same colours, so an unchanged
    // picture shows that the colours were kept.
    QCOMPARE(Preview(), malePreview);
    Click("pb_default");
    QCOMPARE(int(m_window->GetColors()[1]), int(ItemTypeDatabase::Instance().FindType(female)->defaultColors[1]));
    QVERIFY(Preview() != malePreview);
    if (vocation == QLatin1String("rbt_knight"))
        AccountFixture::Keep(m_window, QStringLiteral("account_new_char"));
}

void tst_NewChar::pickerPreviewsEachCellAndRestoresOnClose()
{
    Click("rbt_mage");
    const std::int16_t before = m_window->GetColors()[2];
    const QImage shown = Preview();
    std::int16_t during = -1;
    QImage duringPreview;
    // Queued before PickColor(2) below, which blocks while the picker is open; the lambda then
    // runs in the middle of that call.
    QTimer::singleShot(0, this, [&] {
        Dialog *picker = m_window->Picker();
        QVERIFY(picker && picker->isVisible());
        // The marker under the edited slot shows its own image.
        QVERIFY(!Label("lbl_key3")->pixmap(Qt::ReturnByValue).isNull());
        // Slot 2 belongs to marker 3, so the marker of another slot has to stay empty.
        QVERIFY(Label("lbl_key1")->pixmap(Qt::ReturnByValue).isNull());
        picker->findChild<QTableWidget *>()->setCurrentCell(4, 3);  // colour 35
        // Read while the picker is still open: moving to a cell changes the slot at once, before
        // any confirmation.
        during = m_window->GetColors()[2];
        duringPreview = Preview();
        // Closing with the cross is a refusal, so the checks after the call expect the old colour
        // and the old preview.
        picker->findChild<QAbstractButton *>(QStringLiteral("pb_close"))->click();
    });
    m_window->PickColor(2);
    // Row 4, column 3 gives 10 * 3 + 4 + 1 = 35, counted down each column first.
    QCOMPARE(int(during), Dialog::CellColor(4, 3));
    QVERIFY(duringPreview != shown);
    QCOMPARE(m_window->GetColors()[2], before);
    QCOMPARE(Preview(), shown);
    QVERIFY(Label("lbl_key3")->pixmap(Qt::ReturnByValue).isNull());
}

void tst_NewChar::pickerKeepsTheConfirmedColour()
{
    Click("rbt_archer");
    QTimer::singleShot(0, this, [&] {
        Dialog *picker = m_window->Picker();
        // The last cell of the grid: 10 * 24 + 9 + 1 = 250.
        picker->findChild<QTableWidget *>()->setCurrentCell(9, 24);  // colour 250
        picker->findChild<QAbstractButton *>(QStringLiteral("pb_confirm"))->click();
    });
    m_window->PickColor(5);
    // Unlike after the cross, the colour stays in the slot once the picker is gone.
    QCOMPARE(int(m_window->GetColors()[5]), 250);
    const QImage swatch = Label("lbl_cor6")->pixmap(Qt::ReturnByValue).toImage();
    QCOMPARE(swatch.pixelColor(3, 3), ColorPalette::Instance().GetColor(250));
}

void tst_NewChar::pickerShowsThePaletteAndTheChosenCell()
{
    Click("rbt_archer");
    QImage grid;
    QTableWidget *table = nullptr;
    QTimer::singleShot(0, this, [&] {
        Dialog *picker = m_window->Picker();
        table = picker->findChild<QTableWidget *>();
        table->setCurrentCell(6, 3);  // colour 37
        // Lets the pending layout and painting happen, so that the picture shows the cell just
        // chosen.
        QCoreApplication::processEvents();
        grid = table->viewport()->grab().toImage();
        // Leaves a picture beside the test program to look at; the test does not depend on it.
        grid.save(QCoreApplication::applicationDirPath() + QStringLiteral("/newchar_picker_grid.png"));
        picker->findChild<QAbstractButton *>(QStringLiteral("pb_close"))->click();
    });
    m_window->PickColor(5);
    // Also shows that the lambda ran, since the picture starts out null.
    QVERIFY(!grid.isNull());
    const qreal ratio = grid.devicePixelRatio();
    // The picture is in device pixels and cell positions are in logical ones. At a ratio of 2, the
    // point (10, 5) is read at (20, 10).
    const auto at = [&](const QPoint &p) { return grid.pixelColor(QPointF(QPointF(p) * ratio).toPoint()); };
    // Colours 1, 37, 128 and 250 in their cells, row (c - 1) % 10, column (c - 1) / 10.
    for (const int c : {1, 37, 128, 250}) {
        // Colour 128 is in row 127 % 10 = 7 and column 127 / 10 = 12. The table can still be asked
        // after closing, because the picker is hidden and not deleted.
        const QRect cell = table->visualRect(table->model()->index((c - 1) % 10, (c - 1) / 10));
        QCOMPARE(at(cell.center()), ColorPalette::Instance().GetColor(c));
    }
    // The chosen cell is framed in white.
    const QRect chosen = table->visualRect(table->model()->index(6, 3));
    const QColor frame = at(chosen.topLeft());
    // The smallest of the three channels decides: when even that one is above 230, the pixel is
    // close to white and not merely a bright colour.
    QVERIFY2(qMin(frame.red(), qMin(frame.green(), frame.blue())) > 230, qPrintable(frame.name()));
}

void tst_NewChar::pickerTakesClicksArrowKeysAndConfirm()
{
    Click("rbt_knight");
    QList<int> seen;
    QTimer::singleShot(0, this, [&] {
        Dialog *picker = m_window->Picker();
        QVERIFY(picker && picker->isVisible());
        QTableWidget *table = picker->findChild<QTableWidget *>();
        // The press lands on the swatch the player sees in the cell of colour 37.
        const QPoint centre = table->visualRect(table->model()->index(6, 3)).center();
        // The cell is covered by a widget of its own, so the click is sent to that widget, with
        // the point converted to its coordinates.
        QWidget *swatch = table->viewport()->childAt(centre);
        QVERIFY(swatch);
        QTest::mouseClick(swatch, Qt::LeftButton, Qt::NoModifier, swatch->mapFrom(table->viewport(), centre));
        seen << m_window->GetColors()[1];
        // Right goes to the next column and adds 10, from 37 to 47; Down goes to the next row and
        // adds 1, to 48.
        QTest::keyClick(table, Qt::Key_Right);
        seen << m_window->GetColors()[1];
        QTest::keyClick(table, Qt::Key_Down);
        seen << m_window->GetColors()[1];
        QTest::mouseClick(picker->findChild<QAbstractButton *>(QStringLiteral("pb_confirm")), Qt::LeftButton);
    });
    QTest::mouseClick(m_window->findChild<QAbstractButton *>(QStringLiteral("pb_color2")), Qt::LeftButton);
    // The parentheses keep the commas of the list from being read as further macro arguments.
    QCOMPARE(seen, (QList<int>{37, 47, 48}));
    QCOMPARE(int(m_window->GetColors()[1]), 48);
}

void tst_NewChar::randomAndDefaultChangeTheColours()
{
    Click("rbt_shaman");
    const std::array<std::int16_t, 6> own = m_window->GetColors();
    bool changed = false;
    // A random draw may happen to equal the look's own colours, so up to four draws are allowed
    // before the test calls it a failure.
    for (int round = 0; round < 4 && !changed; ++round) {
        Click("pb_random");
        for (std::int16_t c : m_window->GetColors())
            QVERIFY(c >= 0 && c <= 250);
        changed = m_window->GetColors() != own;
    }
    QVERIFY(changed);
    Click("pb_default");
    // Default brings back all six colours of the look, whatever the draws made of them.
    QCOMPARE(m_window->GetColors(), own);
}

void tst_NewChar::withoutVocationOnlyTheSlotsChange()
{
    // Without a vocation there is no look to take colours from, so each slot stays at -1, the mark
    // of a slot without a colour.
    Click("pb_default");
    for (std::int16_t c : m_window->GetColors())
        QCOMPARE(int(c), -1);
    // Random does not need a look: it fills the slots, but there is still no outfit to preview.
    Click("pb_random");
    for (std::int16_t c : m_window->GetColors())
        QVERIFY(c >= 0 && c <= 250);
    QVERIFY(Preview().isNull());
    QCOMPARE(m_window->GetOutfitType(), 0u);
}

// Return or Enter where the keyboard is presses no button: typed in the
// name it pressed Create, and after a click of Random it drew new colours.
void tst_NewChar::returnPressesNoButton()
{
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    const auto button = [this](const char *name) { return m_window->findChild<QPushButton *>(QLatin1String(name)); };
    QTest::mouseClick(m_window->findChild<QRadioButton *>(QStringLiteral("rbt_mage")), Qt::LeftButton);
    QTest::mouseClick(Name(), Qt::LeftButton);
    // A name the rules refuse: Create would say so.
    QTest::keyClicks(Name(), QStringLiteral("ana jo"));
    // Six characters and a vocation enable Create, so a Return that reached the button would have
    // an effect to see.
    QVERIFY(CreateEnabled());
    PressReturnAndEnter(m_window);
    QVERIFY(m_window->isVisible());
    QCOMPARE(m_window->AlertText(), QString());
    QCOMPARE(Name()->text(), QStringLiteral("ana jo"));

    QTest::mouseClick(button("pb_random"), Qt::LeftButton);
    // A copy of the draw: a Return that pressed Random again would replace these colours.
    const std::array<std::int16_t, 6> drawn = m_window->GetColors();
    PressReturnAndEnter(m_window);
    QCOMPARE(m_window->GetColors(), drawn);
    QCOMPARE(m_window->AlertText(), QString());
    QCOMPARE(f->requests->Take(), QStringList());

    // The counter-check: the same name does raise alert 2978 when Create is really pressed, so the
    // empty alerts above mean that it was not.
    QTest::mouseClick(button("pb_create"), Qt::LeftButton);
    QCOMPARE(m_window->AlertText(), f->Text(2978));
}

void tst_NewChar::closedPickerGivesTheKeysBack_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Return confirms the colour") << "Return";
    QTest::newRow("the cross clicked") << "cross";
    QTest::newRow("Escape") << "Escape";
}

// With the main window's filter seeing every event, as start-up has it, the
// keys went to no window once the picker closed: Tab or Escape pressed next
// did nothing until a click in the creation window.
void tst_NewChar::closedPickerGivesTheKeysBack()
{
    QFETCH(QString, how);
    qApp->installEventFilter(f->window.get());
    // The filter is taken off on each way out, before cleanup() destroys the window it points to.
    const auto restore = qScopeGuard([this] { qApp->removeEventFilter(f->window.get()); });
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    QTest::mouseClick(m_window->findChild<QRadioButton *>(QStringLiteral("rbt_mage")), Qt::LeftButton);
    bool picked = false;
    QTimer::singleShot(0, this, [&] {
        Dialog *picker = m_window->Picker();
        // Waits inside the picker's event loop, because the keys below are meaningful only once
        // the picker is active.
        QVERIFY(QTest::qWaitFor([picker] { return QApplication::activeWindow() == picker; }));
        QTableWidget *table = picker->findChild<QTableWidget *>();
        // The table has the focus as soon as the picker opens, so the arrow keys work without a
        // click first.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(table));
        QTest::keyClick(table, Qt::Key_Right);
        if (how == QLatin1String("cross"))
            QTest::mouseClick(picker->findChild<QAbstractButton *>(QStringLiteral("pb_close")), Qt::LeftButton);
        else
            QTest::keyClick(table, how == QLatin1String("Escape") ? Qt::Key_Escape : Qt::Key_Return);
        // Set as the last step, so a lambda that gave up earlier is noticed after the call.
        picked = true;
    });
    QTest::mouseClick(m_window->findChild<QAbstractButton *>(QStringLiteral("pb_color3")), Qt::LeftButton);
    QVERIFY(picked);
    // The picker object remains after closing and Picker() still returns it; what changes is its
    // visibility.
    QVERIFY(!m_window->Picker()->isVisible());
    // The creation window has to become active again by itself; the test does not activate it.
    QVERIFY(QTest::qWaitFor([this] { return QApplication::activeWindow() == m_window; }));
    // Escape is the creation window's again: it closes.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow(),
                    Qt::Key_Escape);
    QVERIFY(!m_window->isVisible());
}

void tst_NewChar::unsetSlotLeftInThePickerTakesTheDefault_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Escape") << "Escape";
    QTest::newRow("Confirm with no colour chosen") << "Confirm";
}

// Before a vocation is chosen a slot has no colour yet. Left so in the
// picker, it took the 255 the picker was handed: the vocation chosen next
// gave that slot black in the swatch and the preview, while the request
// still sends 255, the slot without a colour, for the outfit's own.
void tst_NewChar::unsetSlotLeftInThePickerTakesTheDefault()
{
    QFETCH(QString, how);
    // Neither branch touches a cell first, so the picker closes with no colour chosen for slot 0.
    QTimer::singleShot(0, this, [&] {
        QTableWidget *table = m_window->Picker()->findChild<QTableWidget *>();
        if (how == QLatin1String("Escape"))
            QTest::keyClick(table, Qt::Key_Escape);
        else
            QTest::mouseClick(m_window->Picker()->findChild<QAbstractButton *>(QStringLiteral("pb_confirm")),
                              Qt::LeftButton);
    });
    QTest::mouseClick(m_window->findChild<QAbstractButton *>(QStringLiteral("pb_color1")), Qt::LeftButton);
    QVERIFY(!m_window->Picker()->isVisible());
    QTest::mouseClick(m_window->findChild<QRadioButton *>(QStringLiteral("rbt_knight")), Qt::LeftButton);
    const ItemType *knight = ItemTypeDatabase::Instance().FindType(SampleData::KnightMale);
    QVERIFY(knight);
    // The slot still counts as unset, so choosing the knight fills it with the look's own colour
    // as it does for the others.
    QCOMPARE(int(m_window->GetColors()[0]), int(knight->defaultColors[0]));
    const QImage swatch = Label("lbl_cor1")->pixmap(Qt::ReturnByValue).toImage();
    QCOMPARE(swatch.pixelColor(3, 3), ColorPalette::Instance().GetColor(knight->defaultColors[0]));
}

// Each of the 250 cells, clicked where the player sees its colour, tells
// the preview that colour (10 k + r + 1 for row r, column k) and shows the
// palette's colour; Escape then gives the slot back its own.
void tst_NewChar::pickerEveryCellClickedGivesItsColour()
{
    Click("rbt_shaman");
    const std::int16_t before = m_window->GetColors()[3];
    // Collects each mismatch and goes on, so one run names all the cells that are off.
    QStringList wrong;
    int clicked = 0;
    QTimer::singleShot(0, this, [&] {
        QTableWidget *table = m_window->Picker()->findChild<QTableWidget *>();
        QCoreApplication::processEvents();
        // One picture, taken before the first click, serves for the shown colour of all 250 cells.
        const QImage grid = table->viewport()->grab().toImage();
        const qreal ratio = grid.devicePixelRatio();
        // Columns outside and rows inside make the colours come in order: 25 columns of 10 rows
        // give 1 to 250.
        for (int column = 0; column < 25; ++column) {
            for (int row = 0; row < 10; ++row) {
                const int colour = 10 * column + row + 1;
                const QPoint centre = table->visualRect(table->model()->index(row, column)).center();
                QWidget *swatch = table->viewport()->childAt(centre);
                // A cell without a widget is noted and left out, which also keeps the click count
                // below 250.
                if (!swatch) {
                    wrong << QStringLiteral("%1 has no swatch").arg(colour);
                    continue;
                }
                QTest::mouseClick(swatch, Qt::LeftButton, Qt::NoModifier, swatch->mapFrom(table->viewport(), centre));
                ++clicked;
                const QColor shown = grid.pixelColor(QPointF(QPointF(centre) * ratio).toPoint());
                if (m_window->GetColors()[3] != colour || shown != ColorPalette::Instance().GetColor(colour))
                    wrong << QStringLiteral("%1 gave %2 shown %3").arg(colour).arg(m_window->GetColors()[3]).arg(shown.name());
            }
        }
        // Escape has to undo all the clicks at once, back to the colour from before the picker
        // opened and not to the previous cell.
        QTest::keyClick(table, Qt::Key_Escape);
    });
    QTest::mouseClick(m_window->findChild<QAbstractButton *>(QStringLiteral("pb_color4")), Qt::LeftButton);
    QCOMPARE(clicked, 250);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(", "))));
    QVERIFY(!m_window->Picker()->isVisible());
    QCOMPARE(m_window->GetColors()[3], before);
}

// Opened again for a slot that has no colour yet, the picker kept the white
// frame on the cell chosen for the slot before, as if it were this one's.
void tst_NewChar::pickerOpenedForASlotWithoutColourMarksNoCell()
{
    // Turns the colour into its cell, 37 into row 6 and column 3, and tests whether its top-left
    // pixel is close to white, where the frame would be.
    const auto framed = [](QTableWidget *table, int colour) {
        QCoreApplication::processEvents();
        const QImage grid = table->viewport()->grab().toImage();
        const QRect cell = table->visualRect(table->model()->index((colour - 1) % 10, (colour - 1) / 10));
        const QColor corner = grid.pixelColor(QPointF(QPointF(cell.topLeft()) * grid.devicePixelRatio()).toPoint());
        return qMin(corner.red(), qMin(corner.green(), corner.blue())) > 230;
    };
    // Both start at the value that fails the test, so a lambda that did not run cannot pass for a
    // good result.
    bool framedFirst = false, framedAgain = true;
    QTimer::singleShot(0, this, [&] {
        QTableWidget *table = m_window->Picker()->findChild<QTableWidget *>();
        const QPoint centre = table->visualRect(table->model()->index(6, 3)).center();  // colour 37
        QWidget *swatch = table->viewport()->childAt(centre);
        QTest::mouseClick(swatch, Qt::LeftButton, Qt::NoModifier, swatch->mapFrom(table->viewport(), centre));
        framedFirst = framed(table, 37);
        QTest::mouseClick(m_window->Picker()->findChild<QAbstractButton *>(QStringLiteral("pb_confirm")),
                          Qt::LeftButton);
    });
    QTest::mouseClick(m_window->findChild<QAbstractButton *>(QStringLiteral("pb_color1")), Qt::LeftButton);
    QCOMPARE(int(m_window->GetColors()[0]), 37);
    // The second slot is still without a colour, which is the state the next opening needs.
    QCOMPARE(int(m_window->GetColors()[1]), -1);

    QTimer::singleShot(0, this, [&] {
        QTableWidget *table = m_window->Picker()->findChild<QTableWidget *>();
        // The same cell is looked at again, this time before anything is chosen for the second
        // slot.
        framedAgain = framed(table, 37);
        QTest::keyClick(table, Qt::Key_Escape);
    });
    QTest::mouseClick(m_window->findChild<QAbstractButton *>(QStringLiteral("pb_color2")), Qt::LeftButton);
    QVERIFY(framedFirst);
    QVERIFY(!framedAgain);
    // Looking and leaving with Escape keeps the slot unset; it does not take over 37 from the
    // first one.
    QCOMPARE(int(m_window->GetColors()[1]), -1);
}

void tst_NewChar::pickerDraggedPastTheEdgesStaysOverTheMainWindow_data()
{
    QTest::addColumn<QPoint>("by");
    QTest::addColumn<QPoint>("expected");  // from the main window's top left
    // the main window is 1280 x 800, the picker 320 x 191
    QTest::newRow("past the left and top") << QPoint(-3000, -2000) << QPoint(0, 0);
    // The furthest place that keeps the picker inside is 1280 - 320 = 960 across and 800 - 191 =
    // 609 down.
    QTest::newRow("past the right and bottom") << QPoint(3000, 2000) << QPoint(960, 609);
    // The -1 means that the height must not change; the test replaces it with the height at which
    // the drag began.
    QTest::newRow("past the left only") << QPoint(-3000, 0) << QPoint(0, -1);
}

// The title strip drags the picker by the cursor's travel, kept over the
// main window's area at every edge.
void tst_NewChar::pickerDraggedPastTheEdgesStaysOverTheMainWindow()
{
    QFETCH(QPoint, by);
    QFETCH(QPoint, expected);
    f->window->setGeometry(200, 150, 1280, 800);
    // Positions are compared relative to this point, so the expected values do not depend on where
    // the main window stands on the screen.
    const QPoint origin = f->window->mapToGlobal(QPoint(0, 0));
    m_window->move(origin + QPoint(300, 100));
    QPoint start, end;
    QTimer::singleShot(0, this, [&] {
        Dialog *picker = m_window->Picker();
        // Starts well inside the main window, so that the edges are reached by the drag and not by
        // the opening position.
        picker->move(origin + QPoint(400, 300));
        start = picker->pos();
        // The mouse events go to the native window, so Qt itself finds the widget under the
        // cursor, as with a real mouse.
        QWindow *handle = picker->windowHandle();
        const QPoint grip(150, 10);  // on the title strip, clear of the cross
        QTest::mousePress(handle, Qt::LeftButton, {}, grip);
        // The drag goes by way of a halfway point, so the picker has to handle a second move after
        // it has already left its starting place.
        QTest::mouseMove(handle, grip + by / 2);
        QTest::mouseMove(handle, grip + by);
        // The picker has moved meanwhile, so the cursor's final place on the screen is converted
        // back into the picker's present coordinates.
        QTest::mouseRelease(handle, Qt::LeftButton, {}, picker->mapFromGlobal(start + grip + by));
        // Read after the release and before closing, while the position is still the outcome of
        // the drag.
        end = picker->pos();
        QTest::mouseClick(picker->findChild<QAbstractButton *>(QStringLiteral("pb_close")), Qt::LeftButton);
    });
    QTest::mouseClick(m_window->findChild<QAbstractButton *>(QStringLiteral("pb_color2")), Qt::LeftButton);
    QVERIFY(!m_window->Picker()->isVisible());
    if (expected.y() < 0)
        expected.setY(start.y() - origin.y());
    QCOMPARE(end - origin, expected);
}

QTEST_MAIN(tst_NewChar)
#include "tst_newchar.moc"
