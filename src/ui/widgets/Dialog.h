#pragma once
// The palette colour picker of the character looks: the palette's colours
// 1..250 in a grid of ten rows (colour c in row (c - 1) mod 10, column
// (c - 1) div 10; colour 0 has no cell). Its owner writes slotIndex, calls
// SelectColor with the slot's colour and FocusColorTable, then runs it
// modally: every cell the player moves to is told at once through
// signal_changeColor, and when the run ends chosenColor holds the confirmed
// colour, -1 after Close, or still the selected one after Escape.
// User-interface thread only.

#include <QDialog>
#include <cstdint>

class GameBtn;
class MoveButton;
class QLabel;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

class Dialog : public QDialog
{
    Q_OBJECT

public:
    explicit Dialog(QWidget *parent = nullptr);
    ~Dialog() override;

    // The colour's cell becomes the current one (none for colour 0), which
    // tells signal_changeColor.
    void SelectColor(std::uint8_t color);
    void FocusColorTable();

    static int CellColor(int row, int column) { return 10 * column + row + 1; }

    int slotIndex = -1;
    int chosenColor = -1;

signals:
    void signal_changeColor(std::uint8_t index, std::uint8_t color);
    void signal_updateColor();

protected:
    void paintEvent(QPaintEvent *e) override;

private slots:
    void on_pb_close_clicked();
    void on_tableWidget_currentItemChanged(QTableWidgetItem *current, QTableWidgetItem *previous);
    void on_pb_confirm_clicked();

private:
    void SetupForm();

    QLabel *lbl_background = nullptr;
    QTableWidget *tableWidget = nullptr;
    QLabel *lbl_title = nullptr;
    MoveButton *pb_Title = nullptr;
    QPushButton *pb_close = nullptr;
    GameBtn *pb_confirm = nullptr;
};
