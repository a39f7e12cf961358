#pragma once

#include <QString>

// Precomputed key for the name order of the list: natural order (digit runs
// by value) ignoring case. Keys compare with plain code-unit comparison, so a
// sort of many names costs no collator call per comparison and is safe on any
// thread. Equal keys are broken by the exact name bytes.
class CNameSortKey
{
public:
    static QString Make(const QString &name);
    // <0, 0, >0; 0 only for identical names.
    static int Compare(
        const QString &keyA, const QString &nameA, const QString &keyB, const QString &nameB);
    static int CompareNames(const QString &a, const QString &b);
};
