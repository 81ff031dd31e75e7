#pragma once

#include "core/Error.h"

#include <QString>
#include <functional>

// The message of the PctError `call` raises, or "<no error>" when it raises none.
inline QString errorOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const PctError &e) {
        return e.message();
    }
    return QStringLiteral("<no error>");
}
