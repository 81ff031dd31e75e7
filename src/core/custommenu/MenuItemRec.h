#pragma once

#include <QString>

// One entry of a custom menu. A caption of "-" makes the entry a spacer.
struct TMenuItemRec
{
    QString Caption;
    QString Action;
    QString FileName;
    QString Parameters;
    QString Directory;
    int ImageIndex = -1;

    bool isSpacer() const { return Caption == QLatin1String("-"); }

    bool operator==(const TMenuItemRec &o) const
    {
        return Caption == o.Caption && Action == o.Action && FileName == o.FileName &&
               Parameters == o.Parameters && Directory == o.Directory && ImageIndex == o.ImageIndex;
    }
};
