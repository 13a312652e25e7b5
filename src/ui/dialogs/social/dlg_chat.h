#pragma once
// The chat panel; made once and never destroyed. What the rest of the client
// asks of it so far stands below; its form grows here.

#include <QDialog>
#include <QString>
#include <QVector>
#include <cstdint>

class dlg_chat : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_chat(QWidget *parent = nullptr);
    ~dlg_chat() override;

    // The channel types of its open tabs except 0, 2, 6 and 8.
    QVector<uint8_t> OpenChannelTypes() const { return m_openTypes; }
    // 0 the input line is closed; 1 opened by its lock button; 2 by Enter for one line.
    int GetInputState() const { return m_inputState; }
    void SetInputEnabled(int state) { m_inputState = state; }
    // Sends what the input line holds; the line itself comes with the chat.
    void SendInputLine() {}
    // The tab operations of the shortcut actions; the tabs come with the chat.
    void CloseCurrentChannel() {}
    void NextTab() {}
    void PreviousTab() {}
    // The first tab of that channel type (and name, when one is given).
    void SelectChannel(uint8_t, const QString &) {}

private:
    QVector<uint8_t> m_openTypes;
    int m_inputState = 0;
};
