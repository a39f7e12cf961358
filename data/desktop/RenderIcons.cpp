// Writes the program's emblem as <folder>/<N>x<N>/apps/kestrune.png for each
// size given, the hicolor layout the install rules copy.
#include "app/CProgramArt.h"

#include <QDir>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s FOLDER SIZE...\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    for (int i = 2; i < argc; ++i) {
        const int size = QByteArray(argv[i]).toInt();
        const QString dir = folder + QStringLiteral("/%1x%1/apps").arg(size);
        if (size <= 0 || !QDir().mkpath(dir)
            || !CProgramArt::Emblem(size).save(dir + QStringLiteral("/kestrune.png"), "PNG")) {
            std::fprintf(stderr, "%s: cannot write the %s pixel icon\n", argv[0], argv[i]);
            return 1;
        }
    }
    return 0;
}
