/*
 * Deletes surrogate halves that lack their partner and accepts whatever is left, so validation
 * repairs the text and never refuses it.
 */
#include "ui/widgets/WholeCharacters.h"

#include <QLineEdit>

WholeCharacters::WholeCharacters(QObject *parent) : QValidator(parent) {}

QValidator::State WholeCharacters::validate(QString &text, int &cursor) const
{
    for (int i = 0; i < text.size();) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            i += 2;
            continue;
        }
        if (text.at(i).isSurrogate()) {
            text.remove(i, 1);
            // Removing unit 3 moves a cursor at 4 back to 3, while one at 3 stays.
            if (cursor > i)
                --cursor;
            continue;
        }
        ++i;
    }
    return Acceptable;
}

void WholeCharacters::Limit(QLineEdit *edit, int length)
{
    edit->setMaxLength(length);
    edit->setValidator(new WholeCharacters(edit));
}
