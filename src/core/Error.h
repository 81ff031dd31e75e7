#pragma once

#include <QString>
#include <exception>

// The one error type the core raises. It carries the text shown to the user and
// the name of its kind, which the upgrade report quotes ("Exception Type: ...").
//
// An error is foreseen when it was raised on purpose (no register, busy,
// read-only, not found, validation): the user gets a plain message. The
// engine's own failures are not, unless the engine says busy, read-only or
// the like; those are faults nobody foresaw and go to the crash report.
class PctError : public std::exception
{
public:
    explicit PctError(QString message, QString typeName = QStringLiteral("Exception"))
        : m_message(std::move(message)), m_typeName(std::move(typeName)), m_what(m_message.toUtf8()),
          m_foreseen(m_typeName != QLatin1String("EDatabaseError"))
    {
    }

    const QString &message() const { return m_message; }
    const QString &typeName() const { return m_typeName; }
    bool isForeseen() const { return m_foreseen; }
    PctError &setForeseen(bool foreseen)
    {
        m_foreseen = foreseen;
        return *this;
    }
    const char *what() const noexcept override { return m_what.constData(); }

    // Appends text to the message, keeping the kind (used to add the failing SQL).
    void appendMessage(const QString &more)
    {
        m_message += more;
        m_what = m_message.toUtf8();
    }

private:
    QString m_message;
    QString m_typeName;
    QByteArray m_what;
    bool m_foreseen;
};

// Kind names used across the core.
namespace ErrorType {
inline QString database()
{
    return QStringLiteral("EDatabaseError");
}
inline QString os()
{
    return QStringLiteral("EOSError");
}
inline QString general()
{
    return QStringLiteral("Exception");
}
} // namespace ErrorType

// "(0x0000001F) text": an error code as the backup message shows it.
inline QString formatErrorCode(quint32 code, const QString &text)
{
    return QStringLiteral("(0x%1) %2")
        .arg(QString::number(code, 16).toUpper().rightJustified(8, QLatin1Char('0')), text);
}
