#pragma once
// One row of the friend list: the name in the colour of its relation and
// online state, the mark's icon, and a highlight set by a left press. A
// double-click opens the private talk with that name. A row holding
// relation 4 ("no such friend") paints nothing.

#include <QColor>
#include <QString>
#include <QWidget>
#include <cstdint>

class QTableWidget;

class VipItem : public QWidget
{
    Q_OBJECT

public:
    VipItem(QTableWidget *table, QWidget *parent = nullptr);
    ~VipItem() override;

    // The image of a mark's icon, 0 for mark 0 and for marks above 10.
    static int MarkImage(uint8_t mark);
    static QColor NameColour(uint8_t relation, uint8_t online);

    QString name;
    uint8_t relation = 4;
    uint8_t online = 0;
    QString description;
    uint8_t mark = 0;
    uint8_t selected = 0;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QTableWidget *m_table;
};
