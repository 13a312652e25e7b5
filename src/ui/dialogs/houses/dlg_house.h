#pragma once
// The house list window. What the rest of the client asks of it so far: a
// status line that shows a server text for five seconds, and a redraw of
// the selected house's map preview once the server has sent the area.
// At most one exists at a time; Current() is null while there is none.

#include <QDialog>
#include <QString>

class QLabel;
class QTimer;

class dlg_house : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kMessageMs = 5000;

    explicit dlg_house(QWidget *parent = nullptr);
    ~dlg_house() override;

    // The open house list window, or null.
    static dlg_house *Current();

    // Shows text in the status line for kMessageMs.
    void ShowMessage(const QString &text);
    QString GetMessage() const;
    // Redraws the preview from the area-1 minimap.
    void RefreshPreview();
    quint64 GetPreviewRevision() const { return m_previewRevision; }

private:
    QLabel *lbl_message = nullptr;
    QTimer *m_messageTimer = nullptr;
    quint64 m_previewRevision = 0;
};
