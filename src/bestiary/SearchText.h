#pragma once
// The text form the monster-name index works on. NormalizeSearchText folds
// case, drops accents and marks, keeps ASCII letters and digits lower-cased,
// turns every run of other ASCII characters into one space between words
// and leaves every other character as it stands. SplitWords cuts the result
// at spaces. Both take and give UTF-8.

#include <QByteArray>
#include <vector>

QByteArray NormalizeSearchText(const QByteArray &utf8);
std::vector<QByteArray> SplitWords(const QByteArray &utf8);
