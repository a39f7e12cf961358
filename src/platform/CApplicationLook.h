#pragma once

#include <QString>

class QPalette;

// The application looks 205 to 219: each id stands for a widget style and a
// palette in the colours of the look it is named after. The chosen id is kept
// in the "Pallwick" store under "ApplicationLook".
class CApplicationLook
{
public:
    enum : int { First = 205, Last = 219, Default = 210 };

    // The id's own look, or the "Office 2007" family in its current style
    // for an id that names no look.
    static void Apply(int id);
    // False for ids without a look of their own (211 to 214, anything outside).
    static bool IsKnown(int id);
    static QString StyleName(int id);
    static QPalette Palette(int id);

    static int ReadStored();
    static void WriteStored(int id);
};
