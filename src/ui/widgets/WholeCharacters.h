#pragma once
// A line edit's length limit counts UTF-16 units, and the framework cuts a
// typed, pasted or set text at it: a character outside the basic plane (two
// units) can lose its second half there, which shows as a broken glyph and
// goes to the server as "?". This validator drops any such lone half, so a
// character that does not fit whole is left out whole.

#include <QValidator>

class QLineEdit;

class WholeCharacters : public QValidator
{
    Q_OBJECT

public:
    explicit WholeCharacters(QObject *parent = nullptr);

    State validate(QString &text, int &cursor) const override;

    // The edit takes at most `length` units, never half a character.
    static void Limit(QLineEdit *edit, int length);
};
