#pragma once

#include <QStringList>

// The commands the view offers to the host's catalogue, in catalogue order.
class CKRCommandNames
{
public:
    static QStringList All();
};
