#pragma once

#include <QString>

// Cuts blanks and control characters (codes up to 32) from both ends; other
// white space, such as a no-break space, stays.
inline QString trimBlanksAndControls(const QString &text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && text.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}
