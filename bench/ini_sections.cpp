// Whole-process timings of the profile layer on a file of many sections,
// shaped like the plug-in's per-folder view settings (five keys each).
//   ini_sections save <file> <sections>   builds the file afresh and saves it
//   ini_sections load <file>              loads it and reads every key
//   ini_sections resave <file>            loads it, changes one key, saves it
// Run under /usr/bin/time -f "%e s %M KB" (see docs/performance.md).
#include "platform/CIniFile.h"
#include "platform/CProfile.h"

#include <cstdio>

namespace {
// Held once, as the plug-in holds its key names.
const QString kKeys[] = {QStringLiteral("ListIcon"), QStringLiteral("ListView"),
    QStringLiteral("ThumbnailSize"), QStringLiteral("TreeHide"), QStringLiteral("TreeWidth")};

QString section(int i)
{
    return QStringLiteral("/home/user/Documents/projects/folder-%1")
        .arg(i, 7, 10, QLatin1Char('0'));
}
} // namespace

int main(int argc, char **argv)
{
    if (argc < 3)
        return 2;
    const QByteArray mode = argv[1];
    const QString path = QString::fromLocal8Bit(argv[2]);
    if (mode == "save" && argc == 4) {
        const int sections = atoi(argv[3]);
        CIniFile ini;
        for (int i = 0; i < sections; ++i) {
            const QString name = section(i);
            for (int k = 0; k < 5; ++k)
                CProfile::WriteInt(ini, name, kKeys[k], i % 97 + k);
        }
        return ini.SaveAs(path) ? 0 : 1;
    }
    CIniFile ini;
    if (!ini.Load(path))
        return 1;
    if (mode == "load") {
        long long sum = 0;
        const QStringList names = ini.SectionNames();
        for (const QString &name : names) {
            for (const QString &key : kKeys) {
                int value = 0;
                CProfile::ReadInt(ini, name, key, QStringLiteral("0"), value);
                sum += value;
            }
        }
        std::printf("%lld sections, sum %lld\n", static_cast<long long>(names.size()), sum);
        return 0;
    }
    if (mode == "resave") {
        CProfile::WriteInt(ini, section(0), QStringLiteral("ListView"), 4);
        return ini.Save() ? 0 : 1;
    }
    return 2;
}
