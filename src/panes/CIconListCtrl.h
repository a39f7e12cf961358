#pragma once

#include <QListWidget>
#include <QStringList>

// The icon dialog's list: every icon of its sources, in icon mode, each item
// with its file and decimal index in data roles and no label.
class CIconListCtrl : public QListWidget
{
    Q_OBJECT
public:
    enum Role : int { FileRole = Qt::UserRole + 1, IndexRole };

    explicit CIconListCtrl(QWidget *parent = nullptr);

    void SetSources(const QStringList &sources) { m_sources = sources; }
    const QStringList &Sources() const { return m_sources; }
    void SetLargeIcons(bool large) { m_largeIcons = large; }
    bool LargeIcons() const { return m_largeIcons; }

    // Lists the icons of the sources again, in their order: a folder (as
    // given, else inside the program folder) gives its "*.ico" files by
    // name (caseless), a file each index that gives an image.
    void Fill();

private:
    QStringList m_sources;
    bool m_largeIcons = true;

    void AddFolder(const QString &folder, int side);
    void AddItem(const QImage &image, const QString &file, int index);
};
