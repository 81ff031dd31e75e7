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

// Texts ordered by UTF-16 code unit, as QString::compare orders them, with a
// three-way radix quicksort (Bentley and Sedgewick): a list's names share long
// prefixes, which comparison sorts read again at every comparison.
struct CodeText
{
    const char16_t *text;
    int length;
    int index;
};

int codeAt(const CodeText &t, int depth)
{
    return depth < t.length ? int(t.text[depth]) : -1;
}

void sortCodeTexts(CodeText *a, int n, int depth, int level)
{
    const auto fullCompare = [depth](const CodeText &x, const CodeText &y) {
        const int dx = std::min(depth, x.length), dy = std::min(depth, y.length);
        const int r =
            QStringView(x.text + dx, x.length - dx).compare(QStringView(y.text + dy, y.length - dy));
        return r < 0 || (r == 0 && x.index < y.index);
    };
    while (n > 1) {
        // Small or (against all odds) deeply split parts: a plain sort.
        if (n < 16 || level > 64) {
            std::sort(a, a + n, fullCompare);
            return;
        }
        const int pivot = codeAt(a[n / 2], depth);
        int lt = 0, gt = n - 1, i = 0;
        while (i <= gt) {
            const int c = codeAt(a[i], depth);
            if (c < pivot)
                std::swap(a[lt++], a[i++]);
            else if (c > pivot)
                std::swap(a[i], a[gt--]);
            else
                ++i;
        }
        sortCodeTexts(a, lt, depth, level + 1);
        sortCodeTexts(a + gt + 1, n - gt - 1, depth, level + 1);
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

std::vector<int> codeRanks(const std::vector<const QString *> &texts, bool foldCase)
{
    const int n = int(texts.size());
    // Case folding by character into one buffer: QString::toCaseFolded per
    // text costs several times more.
    std::vector<char16_t> buffer;
    std::vector<CodeText> items(texts.size());
    size_t total = 0;
    for (const QString *t : texts)
        total += size_t(t->size());
    buffer.reserve(total);
    for (int i = 0; i < n; ++i) {
        const QString &t = *texts[size_t(i)];
        const char16_t *p = reinterpret_cast<const char16_t *>(t.utf16());
        const size_t start = buffer.size();
        for (qsizetype k = 0; k < t.size(); ++k) {
            const char16_t c = p[k];
            if (!foldCase || QChar::isSurrogate(c))
                buffer.push_back(c);
            else if (c < 0x80)
                buffer.push_back(c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c);
            else
                buffer.push_back(char16_t(QChar::toCaseFolded(char32_t(c))));
        }
        items[size_t(i)] = {nullptr, int(buffer.size() - start), i};
    }
    size_t offset = 0;
    for (CodeText &item : items) {
        item.text = buffer.data() + offset;
        offset += size_t(item.length);
    }
    sortCodeTexts(items.data(), n, 0, 0);
    std::vector<int> ranks(size_t(n), 0);
    int rank = 0;
    for (int i = 0; i < n; ++i) {
        if (i > 0) {
            const CodeText &x = items[size_t(i - 1)], &y = items[size_t(i)];
            if (QStringView(x.text, x.length) != QStringView(y.text, y.length))
                ++rank;
        }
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
        return codeRanks(texts, collator.caseSensitivity() == Qt::CaseInsensitive);
    const int n = int(texts.size());
    std::vector<QCollatorSortKey> keys;
    keys.reserve(size_t(n));
    for (const QString *t : texts)
        keys.push_back(collator.sortKey(*t));
    return ranksBy(n, [&](int a, int b) { return keys[size_t(a)].compare(keys[size_t(b)]); });
}
