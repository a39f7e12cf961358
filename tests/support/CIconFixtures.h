#pragma once

#include <QByteArray>

// Icon files for the image routine's tests.
namespace CIconFixtures {
// A PNG of side × side pixels.
QByteArray Png(int side);
// An ICO of three PNG entries, 16, 32 and 48 pixels, whose second entry is
// corrupt.
QByteArray IcoWithCorruptSecond();
} // namespace CIconFixtures
