#pragma once
// The tutorials window (window 54): the tutorials of tutorials/korvalithe.tut
// in file order, the chosen one played as an animated GIF with its name and
// description. The list is read each time the window is made; the window is
// deleted when hidden.

#include <QDialog>
#include <QMap>
#include <QString>
#include <cstdint>
#include <memory>

class MoveButton;
class QLabel;
class QMovie;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class QTextEdit;
class StrokeLabel;

struct TutorialEntry
{
    int32_t Id = 0;
    int32_t Name = 0;
    int32_t Description = 0;
    QString File;
};

class dlg_tutorial : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_tutorial(QWidget *parent = nullptr);
    ~dlg_tutorial() override;

    // Makes the first row of that id current; no row of it changes nothing.
    void SelectTutorial(int32_t tutorialId);
    // The id last asked for, whether a row carries it or not.
    int32_t GetSelectedTutorial() const { return m_tutorialId; }

    // Where the animation of a file attribute is, inside tutorials/; empty
    // for anything but a plain base name.
    static QString AnimationPath(const QString &file);
    // The animation playing, null for none.
    QMovie *Movie() const { return movie.get(); }

    static constexpr int kIdRole = Qt::UserRole + 1;

protected:
    bool event(QEvent *e) override;

private slots:
    void on_tableWidget_currentItemChanged(QTableWidgetItem *current, QTableWidgetItem *previous);
    void on_pb_close_clicked();

private:
    void SetupForm();
    void ReadList();
    void Close();

    int32_t m_tutorialId = 0;
    QMap<int32_t, TutorialEntry> entries;
    std::unique_ptr<QMovie> movie;

    QLabel *lbl_background = nullptr;
    StrokeLabel *lbl_title = nullptr;
    MoveButton *pb_move = nullptr;
    QPushButton *pb_close = nullptr;
    QLabel *lbl_movie = nullptr;
    QTableWidget *tableWidget = nullptr;
    StrokeLabel *lbl_tut_name = nullptr;
    QTextEdit *te_tut_desc = nullptr;
};
