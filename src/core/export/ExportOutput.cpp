/*
 * Collects output in one byte vector: each append reserves room first, and flush hands the
 * gathered bytes to the C FILE or the QIODevice, whichever the constructor received. number and
 * date format into small stack arrays and go through latin1. The buffer starts at Chunk plus 4096
 * bytes, so a record begun below Chunk can add up to 4096 bytes before reserve must flush.
 */
#include "core/export/ExportOutput.h"
#include "core/dates/DateText.h"

#include "core/Error.h"
#include "core/contracts/ContractList.h"
#include "core/export/Messages.h"

#include <QIODevice>

#include <cerrno>
#include <cstring>

ExportOutput::ExportOutput(QIODevice *device) : m_device(device), m_buffer(Chunk + 4096) {}

ExportOutput::ExportOutput(std::FILE *file) : m_file(file), m_buffer(Chunk + 4096) {}

// A writer flushes when it is done; one that failed or was cancelled leaves the rest.
ExportOutput::~ExportOutput() = default;

void ExportOutput::latin1(const char *text)
{
    latin1(text, std::strlen(text));
}

void ExportOutput::latin1(const char *text, size_t n)
{
    std::memcpy(reserve(n), text, n);
    m_length += n;
}

void ExportOutput::spaces(qsizetype n)
{
    if (n <= 0)
        return;
    std::memset(reserve(size_t(n)), ' ', size_t(n));
    m_length += size_t(n);
}

void ExportOutput::number(qint64 value)
{
    char digits[24];
    char *end = digits + sizeof digits, *p = end;
    // The magnitude is taken in unsigned arithmetic, so the minimum qint64 does not overflow. For
    // -305, v is 305, the digits 5, 0 and 3 go in from the end, then '-' is added, giving "-305".
    quint64 v = value < 0 ? 0 - quint64(value) : quint64(value);
    do {
        *--p = char('0' + v % 10);
        v /= 10;
    } while (v);
    if (value < 0)
        *--p = '-';
    latin1(p, size_t(end - p));
}

void ExportOutput::date(qint64 msecs, bool isoT)
{
    char text[32];
    const int n = DateText::formatAscii(msecs, text);
    // Only the space at index 10, right after yyyy-MM-dd, is replaced, and only when a time
    // follows. A 10-character date-only text is left alone.
    if (isoT && n > 10 && text[10] == ' ')
        text[10] = 'T';
    latin1(text, size_t(n));
}

void ExportOutput::flush()
{
    if (m_length == 0)
        return;
    const size_t n = m_length;
    // The length is reset before the write, so after a failure the bytes are not sent again by a
    // later flush.
    m_length = 0;
    if (m_file) {
        if (std::fwrite(m_buffer.data(), 1, n, m_file) != n)
            throw PctError(ExportMessages::writeFailed(QString::fromLocal8Bit(std::strerror(errno))),
                           ErrorType::os());
        return;
    }
    if (m_device->write(m_buffer.data(), qint64(n)) != qint64(n))
        throw PctError(ExportMessages::writeFailed(m_device->errorString()), ErrorType::os());
}
