#pragma once
// A combo's entry chosen as a player chooses it: a click opens its list,
// the list's keys walk to the entry of the datum and Return takes it.

#include <QAbstractItemView>
#include <QComboBox>
#include <QtTest>

inline void PickFromOpenList(QComboBox *combo, int datum)
{
    QVERIFY(combo);
    QVERIFY(QTest::qWaitForWindowExposed(combo->window()));
    QTest::mouseClick(combo, Qt::LeftButton);
    QAbstractItemView *list = combo->view();
    QVERIFY(QTest::qWaitForWindowExposed(list->window()));
    const int at = combo->findData(datum);
    QVERIFY(at >= 0);
    QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; i < at; ++i)
        QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    QVERIFY(!list->window()->isVisible());
    QCOMPARE(combo->currentData().toInt(), datum);
}
