#include "bestiary/SearchText.h"

#include <QList>
#include <QString>
#include <QVector>
#include <algorithm>

namespace {

// Length of the well-formed UTF-8 sequence at i, 0 when the byte there
// starts none.
int WellFormedLength(const QByteArray &s, int i)
{
    const auto at = [&](int k) { return static_cast<unsigned char>(s.at(k)); };
    const unsigned char lead = at(i);
    if (lead < 0x80)
        return 1;
    int length = 0;
    unsigned char low = 0x80, high = 0xBF;  // range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (i + length > s.size() || at(i + 1) < low || at(i + 1) > high)
        return 0;
    for (int k = 2; k < length; ++k)
        if (at(i + k) < 0x80 || at(i + k) > 0xBF)
            return 0;
    return length;
}

// Case folded, canonically decomposed, without combining marks.
QByteArray FoldText(const QByteArray &utf8)
{
    const QVector<uint> decomposed =
        QString::fromUtf8(utf8).toCaseFolded().normalized(QString::NormalizationForm_D).toUcs4();
    QVector<uint> kept;
    kept.reserve(decomposed.size());
    for (uint c : decomposed) {
        const QChar::Category category = QChar::category(c);
        if (category != QChar::Mark_NonSpacing && category != QChar::Mark_SpacingCombining &&
            category != QChar::Mark_Enclosing)
            kept.push_back(c);
    }
    return QString::fromUcs4(kept.constData(), kept.size()).toUtf8();
}

// FoldText over each well-formed stretch; bytes that are not UTF-8 stay as
// they are instead of becoming replacement characters.
QByteArray FoldedWithoutMarks(const QByteArray &utf8)
{
    // ASCII folds to itself apart from case, which the byte walk lowers;
    // most names need no Unicode work at all.
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return utf8;
    QByteArray out;
    int start = 0, i = 0;
    const int n = utf8.size();
    while (i < n) {
        const int length = WellFormedLength(utf8, i);
        if (length > 0) {
            i += length;
            continue;
        }
        out += FoldText(utf8.mid(start, i - start));
        out += utf8.at(i);
        start = ++i;
    }
    if (start == 0)
        return FoldText(utf8);
    return out + FoldText(utf8.mid(start));
}

// The letter of a Latin-1 character after its 0xC3 lead byte; 0 for none.
char LatinLetter(unsigned char second)
{
    const unsigned char b = second >= 0xA0 ? second - 0x20 : second;  // lower to upper row
    if (b <= 0x86) return 'a';
    if (b == 0x87) return 'c';
    if (b <= 0x8B) return 'e';
    if (b <= 0x8F) return 'i';
    if (b == 0x90) return 'd';
    if (b == 0x91) return 'n';
    if (b <= 0x96 || b == 0x98) return 'o';
    if (b == 0x97) return 0;  // multiplication and division signs
    if (b <= 0x9C) return 'u';
    if (b == 0x9D) return 'y';
    if (b == 0x9E) return 't';
    // 0x9F is sharp s; its lower row 0xBF is y with diaeresis.
    return second == 0x9F ? 's' : 'y';
}

int SequenceLength(unsigned char lead)
{
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

} // namespace

QByteArray NormalizeSearchText(const QByteArray &utf8)
{
    const QByteArray s = FoldedWithoutMarks(utf8);
    QByteArray out;
    out.reserve(s.size());
    bool separated = true;
    const int n = s.size();
    int i = 0;
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(s.at(i));
        if (c < 0x80) {
            if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
                out.append(char(c));
                separated = false;
            } else if (c >= 'A' && c <= 'Z') {
                out.append(char(c - 'A' + 'a'));
                separated = false;
            } else {
                if (!separated)
                    out.append(' ');
                separated = true;
            }
            ++i;
            continue;
        }
        if (c == 0xC3 && i + 1 < n) {
            const unsigned char next = static_cast<unsigned char>(s.at(i + 1));
            const bool continuation = next >= 0x80 && next <= 0xBF;
            const char letter = continuation ? LatinLetter(next) : 0;
            if (letter || !continuation) {
                if (letter)
                    out.append(letter);
                else
                    out.append(s.constData() + i, 2);
                separated = false;
                i += 2;
                continue;
            }
        }
        const int length = std::min(SequenceLength(c), n - i);
        out.append(s.constData() + i, length);
        separated = false;
        i += length;
    }
    if (out.endsWith(' '))
        out.chop(1);
    return out;
}

std::vector<QByteArray> SplitWords(const QByteArray &utf8)
{
    std::vector<QByteArray> words;
    for (const QByteArray &piece : utf8.split(' '))
        if (!piece.isEmpty())
            words.push_back(piece);
    return words;
}
