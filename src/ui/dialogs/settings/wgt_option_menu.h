#pragma once
// One entry of the option menu: the icon and name of a game window and the
// key label of the shortcut action that opens it. A left press runs the
// entry's action; the entry is lit while the mouse is over it. The labels
// are made by Build, from the text table and the binding the shortcut has
// at that moment.

#include <QWidget>
#include <functional>

class GameState;
class StrokeLabel;
class OptionsFile;

class wgt_option_menu : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kNoShortcut = 255;

    wgt_option_menu(std::function<void()> action, int iconImageId, int textId, int shortcutAction,
                    QWidget *parent = nullptr);
    ~wgt_option_menu() override;

    void Build(const GameState &state);
    // The width the key label needs, at least its own; the menu gives every
    // entry the widest, so that the columns stay in line.
    int KeyWidthNeeded() const { return m_keyWidthNeeded; }
    void SetKeyWidth(int width);
    // "ALT + CTRL + SHIFT + Q" for the shortcut's binding; empty without
    // one, only the modifiers for a mouse binding.
    static QString KeyLabel(const OptionsFile &options, int shortcutAction);

    bool IsHovered() const { return m_hovered; }

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    std::function<void()> m_action;
    int m_iconImageId;
    int m_textId;
    int m_shortcutAction;
    bool m_hovered = false;
    StrokeLabel *m_key = nullptr;
    int m_keyWidthNeeded = 0;
};
