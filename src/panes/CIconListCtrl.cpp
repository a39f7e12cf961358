/*
 * Turns files and folders into icon items. Fill rebuilds the whole list from m_sources and
 * m_largeIcons, so a change through either setter shows only after the next Fill.
 */
#include "CIconListCtrl.h"

#include "platform/CFileIconImage.h"
#include "platform/CSettingsLocation.h"
#include "platform/CWildcard.h"

#include <QDir>
#include <QFileInfo>
#include <QStyle>

CIconListCtrl::CIconListCtrl(QWidget *parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("1039"));
    setViewMode(QListView::IconMode);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
}

void CIconListCtrl::Fill()
{
    // Holds back repainting until all items are in; the matching call at the end must be reached.
    setUpdatesEnabled(false);
    clear();
    const int side
        = style()->pixelMetric(m_largeIcons ? QStyle::PM_LargeIconSize : QStyle::PM_SmallIconSize);
    setIconSize(QSize(side, side));
    for (const QString &source : std::as_const(m_sources)) {
        if (QDir::isAbsolutePath(source) && QFileInfo(source).isDir()) {
            AddFolder(source, side);
        } else if (const QString inProgram = CSettingsLocation::ProgramFolder() + source;
                   !QDir::isAbsolutePath(source) && QFileInfo(inProgram).isDir()) {
            // An empty source also ends up here and lists the program folder itself, which is how
            // the icon dialog writes that folder.
            AddFolder(inProgram, side);
        } else {
            const int count = CFileIconImage::Count(source);
            for (int index = 0; index < count; ++index)
                AddItem(CFileIconImage::Image(source, index, side), source, index);
        }
    }
    // Leaves 15 pixels around and between icons: a side of 32 gives cells of 47.
    setGridSize(QSize(side + 15, side + 15));
    setUpdatesEnabled(true);
}

void CIconListCtrl::AddFolder(const QString &folder, int side)
{
    const QDir dir(folder);
    for (const QString &name :
        dir.entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase)) {
        if (CWildcard::Match(QStringLiteral("*.ico"), name)) {
            // Items from a folder carry the full path, so the file is found without knowing which
            // source listed it.
            const QString path = QDir::cleanPath(dir.absoluteFilePath(name));
            AddItem(CFileIconImage::Image(path, 0, side), path, 0);
        }
    }
}

void CIconListCtrl::AddItem(const QImage &image, const QString &file, int index)
{
    // Skipping keeps the other numbers intact: if index 2 of four gives no image, the items carry
    // 0, 1 and 3.
    if (image.isNull())
        return;
    auto *item = new QListWidgetItem(QIcon(QPixmap::fromImage(image)), QString(), this);
    item->setData(FileRole, file);
    item->setData(IndexRole, QString::number(index));
}
