#include "core/contracts/Collation.h"

#include <QLocale>

QCollator NameCollator()
{
    QCollator collator{QLocale::system()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    return collator;
}
