#pragma once

#include "core/db/Connection.h"

// A write transaction that lasts for one scope: begun on construction, undone
// when the scope is left without commit(), so the first failure is the one the
// caller reports.
class Transaction
{
public:
    explicit Transaction(Connection &connection) : m_connection(connection)
    {
        m_connection.beginTransaction();
    }
    ~Transaction()
    {
        if (m_done)
            return;
        try {
            m_connection.rollback();
        } catch (...) {
            // The engine undoes an unfinished transaction when the connection goes.
        }
    }
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit()
    {
        m_connection.commit();
        m_done = true;
    }

private:
    Connection &m_connection;
    bool m_done = false;
};
