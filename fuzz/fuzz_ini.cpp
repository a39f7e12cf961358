// Parses arbitrary bytes as an INI file and checks what the rest of the
// program relies on: reading never fails, a save of an unchanged file
// reproduces its bytes, a changed file reads back the same elsewhere,
// and a value written is the value read back.
#include "platform/CIniFile.h"

#include <cstdlib>

static void check(bool condition)
{
    if (!condition)
        std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    CIniFile ini;
    ini.Parse(input);
    // Nothing changed: the file goes back byte for byte.
    check(ini.Serialize() == input);

    CIniFile again;
    again.Parse(ini.Serialize());
    const QStringList sections = ini.SectionNames();
    check(again.SectionNames() == sections);
    for (const QString &section : sections) {
        const QStringList keys = ini.KeyNames(section);
        check(again.KeyNames(section) == keys);
        for (const QString &key : keys)
            check(again.Value(section, key) == ini.Value(section, key));
    }

    if (!sections.isEmpty()) {
        const QString section = sections.front();
        const QStringList keys = ini.KeyNames(section);
        const QString key = keys.isEmpty() ? QStringLiteral("Fuzz") : keys.front();
        const QString value = QStringLiteral(" \"") + section + u'"';
        const bool set = ini.SetValue(section, key, value);
        check(set
            == (CIniFile::IsValidSectionName(section) && CIniFile::IsValidKeyName(key)
                && CIniFile::IsValidValue(value)));
        if (set) {
            CIniFile written;
            written.Parse(ini.Serialize());
            check(written.Value(section, key) == value);
        }
    }
    return 0;
}
