#pragma once
// Text typed as a keyboard or an input method gives it: one key press and
// release for each character, carrying the character as its text (a
// character outside the basic plane as its two units). QTest::keyClicks
// takes only ASCII.

#include <QString>
#include <QWidget>
#include <QtTest>

inline void TypeText(QWidget *widget, const QString &text)
{
    for (int i = 0; i < text.size(); ++i) {
        const int units = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString typed = text.mid(i, units);
        QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, typed, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, typed, Qt::NoModifier);
        i += units - 1;
    }
}
