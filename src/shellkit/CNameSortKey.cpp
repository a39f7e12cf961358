#include "CNameSortKey.h"

#include "CShellName.h"

QString CNameSortKey::Make(const QString &name)
{
    QString key;
    key.reserve(name.size() + 4);
    const qsizetype n = name.size();
    for (qsizetype i = 0; i < n;) {
        const char16_t c = name.at(i).unicode();
        if (c >= u'0' && c <= u'9') {
            qsizetype j = i;
            while (j < n && name.at(j).unicode() == u'0')
                ++j;
            qsizetype end = j;
            while (end < n && name.at(end).unicode() >= u'0' && name.at(end).unicode() <= u'9')
                ++end;
            // '0' keeps the run where digits sort; the length orders runs by value.
            key.append(QChar(u'0'));
            key.append(QChar(char16_t(qMin<qsizetype>(end - j, 0xFFFF))));
            key.append(QStringView(name).mid(j, end - j));
            i = end;
            continue;
        }
        if (c < 0x80) {
            key.append(QChar(c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c));
        } else {
            key.append(QChar(c).toCaseFolded());
        }
        ++i;
    }
    return key;
}

int CNameSortKey::Compare(
    const QString &keyA, const QString &nameA, const QString &keyB, const QString &nameB)
{
    const int r = keyA.compare(keyB);
    if (r != 0)
        return r;
    if (nameA == nameB)
        return 0;
    const QByteArray a = CShellName::ToBytes(nameA);
    const QByteArray b = CShellName::ToBytes(nameB);
    return a < b ? -1 : 1;
}

int CNameSortKey::CompareNames(const QString &a, const QString &b)
{
    return Compare(Make(a), a, Make(b), b);
}
