#pragma once

#include <QStringView>
#include <QtGlobal>

#include <cstdio>
#include <vector>

class QIODevice;

// Output gathered as UTF-8 and handed on in large pieces, to stdout or a
// file. A failed write (a full disk) raises PctError with the device's reason.
class ExportOutput
{
public:
    explicit ExportOutput(QIODevice *device);
    explicit ExportOutput(std::FILE *file);
    ~ExportOutput();
    ExportOutput(const ExportOutput &) = delete;
    ExportOutput &operator=(const ExportOutput &) = delete;

    void latin1(const char *text);
    void latin1(const char *text, size_t n);
    void latin1(char c)
    {
        *reserve(1) = c;
        ++m_length;
    }
    void spaces(qsizetype n);
    void number(qint64 value);
    // A ListDate value as "yyyy-MM-dd[ HH:mm:ss]"; isoT puts a "T" between.
    void date(qint64 msecs, bool isoT = false);

    // Writes the text as UTF-8 (a lone surrogate becomes U+FFFD), unless it
    // holds an ASCII character `stop` refuses: then nothing is written and
    // the answer is false.
    template <typename Stop> bool utf8(QStringView text, Stop stop);
    void utf8(QStringView text)
    {
        utf8(text, [](char16_t) { return false; });
    }
    // Ends a record; hands the buffer on once it is large.
    void endRecord(const char *lineEnd = "")
    {
        latin1(lineEnd);
        if (m_length >= Chunk)
            flush();
    }
    void flush();

private:
    static constexpr size_t Chunk = 1 << 16;
    char *reserve(size_t n)
    {
        if (m_length + n > m_buffer.size()) {
            flush();
            if (n > m_buffer.size())
                m_buffer.resize(n);
        }
        return m_buffer.data() + m_length;
    }

    QIODevice *m_device = nullptr;
    std::FILE *m_file = nullptr;
    std::vector<char> m_buffer;
    size_t m_length = 0;
};

template <typename Stop> bool ExportOutput::utf8(QStringView text, Stop stop)
{
    const qsizetype n = text.size();
    const char16_t *p = text.utf16();
    char *const begin = reserve(size_t(n) * 3);
    char *d = begin;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i];
        if (c < 0x80) {
            if (stop(c))
                return false;
            *d++ = char(c);
        } else if (c < 0x800) {
            *d++ = char(0xC0 | (c >> 6));
            *d++ = char(0x80 | (c & 0x3F));
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(p[i + 1])) {
            const char32_t u = QChar::surrogateToUcs4(c, p[++i]);
            *d++ = char(0xF0 | (u >> 18));
            *d++ = char(0x80 | ((u >> 12) & 0x3F));
            *d++ = char(0x80 | ((u >> 6) & 0x3F));
            *d++ = char(0x80 | (u & 0x3F));
        } else {
            const char16_t v = QChar::isSurrogate(c) ? char16_t(0xFFFD) : c;
            *d++ = char(0xE0 | (v >> 12));
            *d++ = char(0x80 | ((v >> 6) & 0x3F));
            *d++ = char(0x80 | (v & 0x3F));
        }
    }
    m_length += size_t(d - begin);
    return true;
}
