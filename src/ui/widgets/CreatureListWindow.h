#pragma once
// The window both creature lists (the battle list and the party list) are:
// a frameless tool window 206 pixels wide with a title strip that moves it,
// a close button, the list's painter beside its scroll bar and a resize
// strip along the bottom; Escape never closes it. Made once, hidden, by the
// main window and never destroyed while it lives.
//
// Refreshes coalesce: RequestUpdate may be called any number of times while
// the event loop runs one pass (a burst of server messages); the first call
// posts one queued refresh, which later rebuilds the list once when any call
// asked for it and repaints once. A hidden window does no refresh work: the
// rebuild wish waits for the refresh after the next show. User-interface
// thread only; the two flags change by atomic exchange.

#include <QWidget>
#include <atomic>
#include <cstdint>

class CreatureListPainter;
class MoveButton;
class QLabel;
class QPushButton;
class QScrollBar;
class ResizeButton;

class CreatureListWindow : public QWidget
{
    Q_OBJECT

public:
    ~CreatureListWindow() override;

    // The one entry point for refreshes; with rebuild the list is made anew.
    void RequestUpdate(bool rebuild);
    // Clamped to 0..255; when it changes, the window and its list repaint.
    void SetOpacity(int alpha);
    int GetOpacity() const { return m_alpha; }

    bool IsUpdatePending() const { return m_updatePending.load() != 0; }
    bool IsRebuildPending() const { return m_rebuild.load() != 0; }
    // Rebuilds so far, for the tests of what coalesces.
    int GetRebuildCount() const { return m_rebuilds; }
    QScrollBar *ScrollBar() const { return verticalScrollBar; }

protected:
    // updateSlot: the slot the queued refresh calls, which runs RunUpdate.
    CreatureListWindow(QWidget *parent, int alpha, const char *updateSlot);

    // The form around painter (which the window now owns), titled by a text
    // id; buttonRow, when given, sits between the title and the list. Slots
    // are connected by name afterwards, once every child exists.
    void BuildForm(uint32_t titleText, CreatureListPainter *painter, QWidget *buttonRow = nullptr);
    // Posts the queued refresh unless one is on its way; asks for no rebuild.
    void PostUpdate();
    // The queued refresh.
    void RunUpdate();
    // Makes the painter's list anew.
    virtual void Rebuild() = 0;

    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

    // Whether Escape counts as handled (the party list swallows it; the
    // battle list leaves it unhandled). Neither closes on it.
    bool m_escapeHandled = true;

    QWidget *widget = nullptr;
    QLabel *lbl_title = nullptr;
    MoveButton *pb_Title = nullptr;
    QPushButton *pb_close = nullptr;
    QWidget *widget_list = nullptr;
    QScrollBar *verticalScrollBar = nullptr;
    ResizeButton *pb_resize = nullptr;

private slots:
    void on_pb_close_clicked();
    void on_verticalScrollBar_valueChanged(int value);

private:
    const char *m_updateSlot;
    CreatureListPainter *m_painter = nullptr;
    std::atomic<uint8_t> m_updatePending{0};
    std::atomic<uint8_t> m_rebuild{0};
    int m_alpha;
    int m_rebuilds = 0;
};
