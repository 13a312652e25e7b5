#pragma once
// A character button of the login window's character page: bound to one
// entry of the player session's character list, it shows that character as
// a little figure with its name along the top, standing while unchecked and
// in its current animation frame while checked (the login window drives the
// animation). Unbound it paints nothing at all.

#include <QPushButton>
#include <memory>

class Creature;

class gBtnChar : public QPushButton
{
    Q_OBJECT

public:
    explicit gBtnChar(QWidget *parent = nullptr);
    ~gBtnChar() override;

    // Binds entry index of the character list; -1 unbinds. Indexes outside
    // the list unbind too.
    void SetCharacter(int index);
    int GetIndex() const { return index; }
    const std::shared_ptr<Creature> &GetPreview() const { return preview; }

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    std::shared_ptr<Creature> preview;
    int index = -1;
};
