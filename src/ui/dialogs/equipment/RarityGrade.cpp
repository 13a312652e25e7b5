/*
 * Looks up the colour, text id and name of a rarity grade in one table indexed by the grade
 * itself, so the order of the rows matters.
 */
#include "ui/dialogs/equipment/RarityGrade.h"

#include "core/GameState.h"

namespace RarityGrade {

namespace {

constexpr struct
{
    int r, g, b;
    quint32 textId;
} kGrades[] = {
    {150, 150, 150, 3083}, {0, 180, 0, 3084}, {50, 100, 255, 3085},
    {140, 45, 205, 3086},  {250, 190, 0, 3087}, {185, 35, 35, 5579},
};

// Taken from the table's size, so an added row widens the range InTable accepts.
constexpr int kGradeCount = int(sizeof kGrades / sizeof kGrades[0]);

bool InTable(int grade) { return grade >= 0 && grade < kGradeCount; }

} // namespace

QColor Colour(int grade)
{
    const auto &g = kGrades[InTable(grade) ? grade : 0];
    return QColor(g.r, g.g, g.b);
}

quint32 TextId(int grade) { return InTable(grade) ? kGrades[grade].textId : 0; }

QString Name(int grade)
{
    const GameState *state = GameState::Current();
    // The range test comes before the index, so the table is never read outside its rows.
    return state && InTable(grade) ? state->GetText(kGrades[grade].textId) : QString();
}

} // namespace RarityGrade
