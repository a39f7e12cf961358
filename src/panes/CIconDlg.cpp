/*
 * Lets the user pick one icon out of the files and folders in an editable list of places. The
 * constructor reads the places, lists them and fills the icon control. From then on adding,
 * removing and ticking change the place list alone, and the icon control gets its new sources when
 * Refresh hands over the checked places. Closing goes through done, which settles the two result
 * texts and then writes the places back.
 */
#include "CIconDlg.h"

#include "panes/CIconListCtrl.h"
#include "platform/CFileIconImage.h"
#include "platform/CMessageBox.h"
#include "platform/CProfile.h"
#include "platform/CSettingsLocation.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QListWidget>
#include <QPushButton>

namespace {
const QString kSection = QStringLiteral("Icon");
const QString kKey = QStringLiteral("IconFiles");

QString IniPath()
{
    return CSettingsLocation::SettingsPath(QStringLiteral("Kestrune.ini"));
}

// Turns a listed place into its ini entry; a place with a comma or line break goes through
// CFileIconImage::Resolve first. The constructor reads entries back with PathFromListEntry, so the
// two conversions have to stay a pair.
QString StoredPlace(const QString &place)
{
    return CProfile::ListEntryForPath(
        place.contains(u',') || place.contains(u'\n') || place.contains(u'\r')
            ? CFileIconImage::Resolve(place)
            : place);
}

enum Anchor : int { N = CControlLayoutInfo::Near, F = CControlLayoutInfo::Far };
} // namespace

CIconDlg::CIconDlg(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("アイコン"));
    setSizeGripEnabled(true);
    resize(760, 480);
    m_icons = new CIconListCtrl(this);
    m_largeIcons = new QCheckBox(QStringLiteral("大きいアイコンで表示"), this);
    m_largeIcons->setObjectName(QStringLiteral("1065"));
    const auto button = [this](int id, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::number(id));
        // Push buttons in a dialog are auto-default, so Enter would press whichever has the focus.
        // With that off, Enter stays with OK, the explicit default.
        b->setAutoDefault(false);
        return b;
    };
    QPushButton *chooseFile = button(1061, QStringLiteral("ファイル選択"));
    QPushButton *chooseFolder = button(1082, QStringLiteral("フォルダ選択"));
    QPushButton *remove = button(1062, QStringLiteral("削除"));
    m_all = new QCheckBox(this);
    m_all->setObjectName(QStringLiteral("1063"));
    m_places = new QListWidget(this);
    m_places->setObjectName(QStringLiteral("1040"));
    QPushButton *refresh = button(1032, QStringLiteral("更新"));
    QPushButton *ok = button(1, QStringLiteral("OK"));
    ok->setDefault(true);
    QPushButton *cancel = button(2, QStringLiteral("キャンセル"));

    struct Place
    {
        QWidget *control;
        QRect rect;
        int left, top, right, bottom;
    };
    // The rectangles belong to the 760 by 480 size set above: the right column ends at 552 + 200 =
    // 752, eight pixels short of the edge. A change of that size needs new numbers here.
    for (const Place &p : {Place{m_icons, {8, 8, 536, 432}, N, N, F, F},
             Place{m_largeIcons, {8, 448, 220, 24}, N, F, N, F},
             Place{chooseFile, {552, 8, 200, 26}, F, N, F, N},
             Place{chooseFolder, {552, 38, 200, 26}, F, N, F, N},
             Place{remove, {552, 68, 120, 26}, F, N, F, N},
             Place{m_all, {682, 71, 20, 20}, F, N, F, N},
             Place{m_places, {552, 100, 200, 304}, F, N, F, F},
             Place{refresh, {552, 412, 200, 26}, F, F, F, F},
             Place{ok, {552, 446, 96, 26}, F, F, F, F},
             Place{cancel, {656, 446, 96, 26}, F, F, F, F}}) {
        p.control->setGeometry(p.rect);
        // Add is not given the rectangle, so the control must already have its geometry.
        m_layout.Add(p.control, this, p.left, p.top, p.right, p.bottom);
    }

    connect(chooseFile, &QPushButton::clicked, this, &CIconDlg::ChooseFile);
    connect(chooseFolder, &QPushButton::clicked, this, &CIconDlg::ChooseFolder);
    connect(remove, &QPushButton::clicked, this, &CIconDlg::RemovePlace);
    connect(refresh, &QPushButton::clicked, this, &CIconDlg::Refresh);
    connect(ok, &QPushButton::clicked, this, &CIconDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CIconDlg::reject);
    // Sets the check marks only; the icons follow at the next Refresh.
    connect(m_all, &QCheckBox::clicked, this, [this](bool checked) {
        for (int i = 0; i < m_places->count(); ++i)
            m_places->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    });
    // The images were made for the previous size, so the list has to be filled again.
    connect(m_largeIcons, &QCheckBox::clicked, this, [this](bool checked) {
        m_icons->SetLargeIcons(checked);
        m_icons->Fill();
    });

    QStringList sources;
    CProfile::ReadList(kSection, kKey, IniPath(), sources);
    for (QString &source : sources)
        source = CProfile::PathFromListEntry(source);
    // The icons first come in the stored order; after a Refresh they follow the sorted place list
    // instead.
    m_icons->SetSources(sources);
    for (const QString &source : std::as_const(sources))
        AddPlace(source, true);
    m_icons->SetLargeIcons(true);
    m_icons->Fill();
    // setChecked emits no clicked signal, so the two handlers above stay quiet and the icons are
    // not filled a second time.
    m_all->setChecked(true);
    m_largeIcons->setChecked(true);
}

void CIconDlg::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    m_layout.ApplyAll();
}

void CIconDlg::AddPlace(const QString &text, bool checked)
{
    // Finds the first row that sorts after the text, ignoring case; texts that compare equal are
    // passed, so the new one goes behind them. With "a.dll" and "C.dll" listed, "B.dll" goes in at
    // row 1. This relies on the rows being in that order already.
    int row = 0;
    while (row < m_places->count()
        && QString::compare(m_places->item(row)->text(), text, Qt::CaseInsensitive) <= 0)
        ++row;
    auto *item = new QListWidgetItem(text);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // An item without a check state would show no box.
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    m_places->insertItem(row, item);
}

void CIconDlg::AddChosenFile(const QString &path)
{
    CMessageBox::Show(this, path, QMessageBox::Ok, QMessageBox::Information);
    if (m_places->findItems(path, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty())
        AddPlace(path, false);
}

void CIconDlg::AddChosenFolder(const QString &path)
{
    // Cleaning drops a trailing slash and ".." steps, so one folder gives one text for both the
    // prefix test and the search for duplicates.
    const QString text = WithoutProgramFolder(QDir::cleanPath(path));
    if (m_places->findItems(text, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty())
        AddPlace(text, false);
}

QString CIconDlg::WithoutProgramFolder(const QString &path)
{
    // With "/opt/k/" as the program folder, "/opt/k/icons/a.ico" gives "icons/a.ico" and "/opt/k"
    // gives "". "/opt/kx/a.ico" stays whole, because the slash is part of the prefix.
    const QString program = CSettingsLocation::ProgramFolder(); // ends with "/"
    if (program.isEmpty())
        return path;
    if (path.startsWith(program))
        return path.mid(program.size());
    if (path + u'/' == program)
        return QString();
    return path;
}

void CIconDlg::ChooseFile()
{
    // "*" rather than "*.*": names without a dot are files too.
    const QString allFiles = QStringLiteral("All Files(*)");
    // A filter passed in here is the one preselected, so the dialog opens showing all files
    // although that filter stands last.
    QString selected = allFiles;
    const QString path
        = QFileDialog::getOpenFileName(this, QString(), CSettingsLocation::ProgramFolder(),
            QStringLiteral("DLL File(*.dll);;Exe File(*.exe);;Cpl File(*.cpl);;") + allFiles,
            &selected);
    if (!path.isEmpty())
        AddChosenFile(path);
}

void CIconDlg::ChooseFolder()
{
    const QString path = QFileDialog::getExistingDirectory(
        this, QStringLiteral("フォルダの選択"), CSettingsLocation::ProgramFolder());
    if (!path.isEmpty())
        AddChosenFolder(path);
}

void CIconDlg::RemovePlace()
{
    const QList<QListWidgetItem *> selected = m_places->selectedItems();
    if (selected.isEmpty())
        return;
    // Taken before the delete, which also removes the item from the list. The same row then holds
    // the next place, or the last one is chosen: removing row 2 of three selects row 1.
    const int row = m_places->row(selected.first());
    delete selected.first();
    if (m_places->count() > 0)
        m_places->setCurrentRow(qMin(row, m_places->count() - 1));
}

void CIconDlg::Refresh()
{
    // With no place checked the sources are empty, and so is the icon list.
    QStringList sources;
    for (int i = 0; i < m_places->count(); ++i) {
        if (m_places->item(i)->checkState() == Qt::Checked)
            sources.append(m_places->item(i)->text());
    }
    m_icons->SetSources(sources);
    m_icons->Fill();
}

// QDialog's accept, reject and window close all arrive here. Results and places are dealt with
// before the base call, since that hides the dialog and emits the signals on which a caller may
// read the results.
void CIconDlg::done(int result)
{
    // Cleared first, so no result of an earlier round survives a cancel.
    m_resultFile.clear();
    m_resultIndex.clear();
    if (result == QDialog::Accepted) {
        if (const QList<QListWidgetItem *> selected = m_icons->selectedItems();
            !selected.isEmpty()) {
            m_resultFile
                = WithoutProgramFolder(selected.first()->data(CIconListCtrl::FileRole).toString());
            m_resultIndex = selected.first()->data(CIconListCtrl::IndexRole).toString();
        }
    }
    StorePlaces();
    QDialog::done(result);
}

void CIconDlg::StorePlaces()
{
    if (m_stored)
        return;
    // Set before the write: a second done on the same dialog neither writes nor reports again,
    // even if this write fails.
    m_stored = true;
    QStringList places;
    for (int i = 0; i < m_places->count(); ++i)
        places.append(StoredPlace(m_places->item(i)->text()));
    if (!CProfile::WriteList(kSection, kKey, places, IniPath()))
        CMessageBox::Show(
            this, QStringLiteral("アイコンの検索場所を保存できませんでした。\n") + IniPath());
}
