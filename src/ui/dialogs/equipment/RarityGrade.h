#pragma once
// The names and colours of an item's rarity grade (attribute 54, 0 to 5).
// A grade outside the table has an empty name and the grade 0 colour.

#include <QColor>
#include <QString>

namespace RarityGrade {

constexpr quint8 kAttribute = 54;

QColor Colour(int grade);
quint32 TextId(int grade);  // 0 outside the table
QString Name(int grade);    // from the text table; empty outside it

} // namespace RarityGrade
