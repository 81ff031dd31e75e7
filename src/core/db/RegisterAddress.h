#pragma once

#include <QList>
#include <QPair>
#include <QString>

class Connection;

// Where a register lies: a file path, or a database on a PostgreSQL server
// given as a libpq URI, postgresql://[user[:password]@]host[:port]/database[?key=value&...].
// The text is read once, here; everything after works with the parts. A
// password written into the address is cut out before anything else is
// looked at, so no shown form and no error about the address can hold it;
// the connection alone reads it back.
class RegisterAddress
{
public:
    // A server address taken apart. Options are libpq connection keywords from a
    // short list (service, sslmode, connect_timeout, host for a socket folder, ...).
    struct Server
    {
        QString host;
        int port = -1;
        QString database;
        QString user;
        QList<QPair<QString, QString>> options;

        QString option(const QString &key) const;
    };

    RegisterAddress() = default;
    // Reads `text`: a postgresql:// (or postgres://) URI is a server address,
    // anything else a file path. Addresses are written as text at the edges
    // (the command line, the recent list, a dialog), hence no `explicit`.
    RegisterAddress(const QString &text); // NOLINT(google-explicit-constructor)

    bool isEmpty() const { return m_kind == Kind::None; }
    bool isServer() const { return m_kind == Kind::Server; }
    bool isFile() const { return m_kind == Kind::File; }

    // Why a server address cannot be used (empty when it can). Formed from
    // the address without its password.
    const QString &error() const { return m_error; }
    // The file path as given, or the URI without its password: what is shown,
    // remembered in the recent list and given to the next open.
    const QString &shown() const { return m_shown; }
    // How a register is named to the user: the absolute path of a file, the
    // URI without its password.
    QString display() const;
    // The file's path as given; empty for a server.
    QString filePath() const { return isFile() ? m_shown : QString(); }
    // The parts of a valid server address (nothing of the password).
    const Server &server() const { return m_server; }

    // A copy with `password` for one connection made now (a prompt's answer);
    // an empty password leaves the one the address holds.
    RegisterAddress withPassword(const QString &password) const;
    // A copy that holds no password, to keep once the connection is made.
    RegisterAddress withoutPassword() const;
    bool hasPassword() const { return !m_password.isEmpty(); }

    // Same register: the same kind and shown form (passwords aside).
    friend bool operator==(const RegisterAddress &a, const RegisterAddress &b)
    {
        return a.m_kind == b.m_kind && a.m_shown == b.m_shown;
    }
    friend bool operator!=(const RegisterAddress &a, const RegisterAddress &b) { return !(a == b); }

    // Whether `text` is written as a server address.
    static bool isServerText(const QString &text);
    // The URI of `server` (it holds no password).
    static QString toUri(const Server &server);

    // Where passwords lie in a server address written as `text`: the user
    // information's password (after the first ':', up to the '@' before the
    // host) and the values of password= query items. Positions count UTF-16
    // units of `text`; for Latin-1 text they count bytes.
    struct Span
    {
        qsizetype cutFrom = 0; // what goes with it: the ':' or the item's '?'/'&' and key
        qsizetype from = 0;    // the password itself
        qsizetype to = 0;      // one past its end
    };
    static QList<Span> passwordSpans(const QString &text);
    // `text` with every password and its delimiter cut out (the text of a file
    // path as it stands).
    static QString stripPasswords(const QString &text);
    // `text` (a message, an argument) with the passwords of the server
    // addresses it holds anywhere overwritten by 'x'.
    static QString hidePasswordsIn(QString text);

private:
    friend class Connection; // the one reader of the password

    enum class Kind
    {
        None,
        File,
        Server
    };

    const QString &password() const { return m_password; }
    void parseServer(const QString &text);

    Kind m_kind = Kind::None;
    QString m_shown;
    QString m_error;
    Server m_server;
    QString m_password;
};

// Overwrites the passwords of server addresses in the program's own arguments
// (as the system shows them to every local user), once they have been read.
void HidePasswordsInArguments(int argc, char **argv);
