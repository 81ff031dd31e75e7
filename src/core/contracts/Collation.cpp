#include "core/contracts/Collation.h"

#include <QLocale>

#include <algorithm>
#include <numeric>

QCollator NameCollator()
{
    QCollator collator{QLocale::system()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    return collator;
}

namespace {

// Rank of every text in collation order; equal texts share a rank.
template <typename Compare> std::vector<int> ranksBy(int n, Compare compare)
{
    std::vector<int> order(size_t(n), 0);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return compare(a, b) < 0; });
    std::vector<int> ranks(size_t(n), 0);
    int rank = 0;
    for (int i = 0; i < n; ++i) {
        if (i > 0 && compare(order[size_t(i - 1)], order[size_t(i)]) != 0)
            ++rank;
        ranks[size_t(order[size_t(i)])] = rank;
    }
    return ranks;
}

// Case folding by UTF-16 code unit, surrogates kept as they are.
char16_t foldedCode(char16_t c)
{
    if (c < 0x80)
        return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
    if (QChar::isSurrogate(c))
        return c;
    return char16_t(QChar::toCaseFolded(char32_t(c)));
}

// Texts ordered by UTF-16 code unit (case folded or not), as QString::compare
// orders them, with a three-way radix quicksort (Bentley and Sedgewick): a
// list's names share long prefixes, which comparison sorts read again at every
// comparison. Characters are folded where they are read, so no folded copy of
// the texts is ever held.
struct CodeText
{
    const char16_t *text;
    int length;
    int index;
};

template <bool Fold> char16_t codeUnit(char16_t c)
{
    return Fold ? foldedCode(c) : c;
}

template <bool Fold> int codeAt(const CodeText &t, int depth)
{
    return depth < t.length ? int(codeUnit<Fold>(t.text[depth])) : -1;
}

// Compares from `depth` on: negative, 0 or positive.
template <bool Fold> int compareFrom(const CodeText &x, const CodeText &y, int depth)
{
    const int n = std::min(x.length, y.length);
    for (int i = depth; i < n; ++i) {
        const char16_t a = codeUnit<Fold>(x.text[i]), b = codeUnit<Fold>(y.text[i]);
        if (a != b)
            return a < b ? -1 : 1;
    }
    return x.length == y.length ? 0 : x.length < y.length ? -1 : 1;
}

template <bool Fold> void sortCodeTexts(CodeText *a, int n, int depth, int level)
{
    const auto fullCompare = [depth](const CodeText &x, const CodeText &y) {
        const int r = compareFrom<Fold>(x, y, depth);
        return r < 0 || (r == 0 && x.index < y.index);
    };
    while (n > 1) {
        // Small or (against all odds) deeply split parts: a plain sort.
        if (n < 16 || level > 64) {
            std::sort(a, a + n, fullCompare);
            return;
        }
        const int pivot = codeAt<Fold>(a[n / 2], depth);
        int lt = 0, gt = n - 1, i = 0;
        while (i <= gt) {
            const int c = codeAt<Fold>(a[i], depth);
            if (c < pivot)
                std::swap(a[lt++], a[i++]);
            else if (c > pivot)
                std::swap(a[i], a[gt--]);
            else
                ++i;
        }
        sortCodeTexts<Fold>(a, lt, depth, level + 1);
        sortCodeTexts<Fold>(a + gt + 1, n - gt - 1, depth, level + 1);
        if (pivot < 0) {
            // Equal texts keep their order.
            std::sort(a + lt, a + gt + 1,
                      [](const CodeText &x, const CodeText &y) { return x.index < y.index; });
            return;
        }
        a += lt;
        n = gt - lt + 1;
        ++depth;
    }
}

template <bool Fold> std::vector<int> codeRanks(const std::vector<const QString *> &texts)
{
    const int n = int(texts.size());
    std::vector<CodeText> items(texts.size());
    for (int i = 0; i < n; ++i) {
        const QString &t = *texts[size_t(i)];
        items[size_t(i)] = {reinterpret_cast<const char16_t *>(t.utf16()), int(t.size()), i};
    }
    sortCodeTexts<Fold>(items.data(), n, 0, 0);
    std::vector<int> ranks(size_t(n), 0);
    int rank = 0;
    for (int i = 0; i < n; ++i) {
        if (i > 0 && compareFrom<Fold>(items[size_t(i - 1)], items[size_t(i)], 0) != 0)
            ++rank;
        ranks[size_t(items[size_t(i)].index)] = rank;
    }
    return ranks;
}

} // namespace

std::vector<int> collationRanks(const std::vector<const QString *> &texts, const QCollator &collator)
{
    // The C collation compares character codes (its sort keys ignore the
    // case setting, so they are not used).
    if (collator.locale().language() == QLocale::C)
        return collator.caseSensitivity() == Qt::CaseInsensitive ? codeRanks<true>(texts)
                                                                 : codeRanks<false>(texts);
    const int n = int(texts.size());
    std::vector<QCollatorSortKey> keys;
    keys.reserve(size_t(n));
    for (const QString *t : texts)
        keys.push_back(collator.sortKey(*t));
    return ranksBy(n, [&](int a, int b) { return keys[size_t(a)].compare(keys[size_t(b)]); });
}

int collationCompare(const QString &a, const QString &b, const QCollator &collator)
{
    if (collator.locale().language() == QLocale::C) {
        const bool fold = collator.caseSensitivity() == Qt::CaseInsensitive;
        const qsizetype n = std::min(a.size(), b.size());
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t x = a.at(i).unicode(), y = b.at(i).unicode();
            const char16_t fx = fold ? foldedCode(x) : x, fy = fold ? foldedCode(y) : y;
            if (fx != fy)
                return fx < fy ? -1 : 1;
        }
        return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
    }
    return collator.sortKey(a).compare(collator.sortKey(b));
}
