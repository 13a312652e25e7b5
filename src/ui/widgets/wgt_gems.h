#pragma once
// The gem strip at the bottom of the game tooltip: per socketed gem its
// picture and one line per attribute. The tooltip decides which gems are
// listed and how tall the strip is; the strip only paints them.

#include "data/gemData.h"

#include <QString>
#include <QWidget>
#include <vector>

struct ItemAttTypeInfo;

class wgt_gems : public QWidget
{
    Q_OBJECT

public:
    explicit wgt_gems(QWidget *parent = nullptr);

    void SetGems(std::vector<gemData> gems) { m_gems = std::move(gems); }
    const std::vector<gemData> &GetGems() const { return m_gems; }

    // Height of the strip for these gems: 20 pixels each, 14 more per line
    // after a gem's first.
    static int HeightFor(const std::vector<gemData> &gems);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::vector<gemData> m_gems;
};

// "label : value" of an attribute line with its suffix: a whole number at
// scale 1, else hundredths with two decimals, at least five characters.
QString FormatAttributeLine(const QString &label, const ItemAttTypeInfo &info, quint32 value);
