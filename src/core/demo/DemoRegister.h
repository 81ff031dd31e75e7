#pragma once

#include <QDate>
#include <QString>
#include <QtGlobal>

class Connection;

// A small random generator of our own (SplitMix64): the same numbers for a
// seed on every platform and library, unlike the standard distributions.
class DemoRandom
{
public:
    explicit DemoRandom(quint64 seed) : m_state(seed) {}
    quint64 next();
    // Uniform in 0..n-1 (n > 0).
    int below(int n);
    // Uniform in lo..hi, both included.
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    // True with the given chance in percent.
    bool percent(int chance) { return below(100) < chance; }

private:
    quint64 m_state;
};

// A realistic sample register: administrators, parties of every display
// kind, party links of both types, categories, linked files, e-mail
// templates, and termination dates spread around `today` so that every
// status occurs. The same options give the same register.
struct DemoOptions
{
    int contracts = 250;
    int parties = -1; // -1: one per 50 contracts, at least 24 and at most 2000
    quint64 seed = 1;
    QDate today; // the dates are spread around it
};

struct DemoSummary
{
    int contracts = 0;
    int administrators = 0;
    int parties = 0;
    int localLinks = 0;
    int otherLinks = 0;
    int files = 0;
    int templates = 0;
};

// Fills an open register that has no contracts, parties or administrators
// yet (a copy of the template) in one transaction; on failure nothing is kept
// and the engine's error is raised.
DemoSummary FillDemoRegister(Connection &connection, const DemoOptions &options);
