#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The restore file "KR_RESTORE.ini": the group tabs of the last run in
// display order, each with the parsing paths of its folder tabs. Sections
// "GroupTab%02d" from 1, keys "GroupTabName", then "Tab%02d" from 1; both
// numberings are gap-free.
class CRestoreFile
{
public:
    struct Group
    {
        QString name;
        QStringList paths;
        bool operator==(const Group &other) const = default;
    };

    static QString FileName() { return QStringLiteral("KR_RESTORE.ini"); }
    static QString SectionName(int number);
    static QString TabKey(int number);

    // Replaces the file in one atomic save; groups without a path get no
    // section. A path the file cannot hold (a line break in a folder name)
    // is left out and the numbering goes on without a gap. False when the
    // save failed; the old file is then kept.
    static bool Write(const QString &path, const QList<Group> &groups);
    // Stops at the first section without a "GroupTabName" key (an empty
    // name is an unnamed group) and, within a section, at the first missing
    // or empty "Tab%02d". A missing or unreadable file gives nothing.
    static QList<Group> Read(const QString &path);
};
