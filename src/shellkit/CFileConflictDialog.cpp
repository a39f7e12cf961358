/*
 * Shows both items of a name conflict and turns the clicked button into an answer. Each button
 * stores its own choice in m_choice before it accepts the dialog, and Ask reads that back with the
 * check box.
 */
#include "CFileConflictDialog.h"

#include "CFileOperationDialog.h"
#include "platform/Tr.h"

#include <QCheckBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A time of 0 or less gives an empty date, and a folder is shown without a size.
QString Describe(bool folder, qint64 size, qint64 time)
{
    const QString when = time > 0
        ? QDateTime::fromSecsSinceEpoch(time).toString(QStringLiteral("yyyy/MM/dd HH:mm"))
        : QString();
    if (folder)
        return Tr("フォルダー  %1").arg(when);
    return Tr("%1  %2").arg(CFileOperationDialog::SizeText(size), when);
}
} // namespace

QString CFileConflictDialog::QuestionText(const FILECONFLICT &c)
{
    // One arg call fills all four places at once, so a file name containing "%3" is not itself
    // replaced.
    return Tr("「%1」には既に「%2」という名前の項目があります。\n\n"
              "既存の項目: %3\n新しい項目: %4")
        .arg(c.targetFolder, c.name, Describe(c.targetIsFolder, c.targetSize, c.targetTime),
            Describe(c.sourceIsFolder, c.sourceSize, c.sourceTime));
}

CFileConflictDialog::CFileConflictDialog(const FILECONFLICT &conflict, QWidget *parent)
    : QDialog(parent), m_all(new QCheckBox(Tr("すべてに適用"), this))
{
    setWindowTitle(Tr("名前の競合"));
    auto *text = new QLabel(QuestionText(conflict), this);
    // Names may contain "<" or "&", which must not be read as markup.
    text->setTextFormat(Qt::PlainText);
    auto *buttons = new QHBoxLayout;
    auto add = [&](const char *label, FILECONFLICTANSWER::Choice choice) {
        auto *b = new QPushButton(Tr(label), this);
        connect(b, &QPushButton::clicked, this, [this, choice] {
            m_choice = choice;
            accept();
        });
        buttons->addWidget(b);
        return b;
    };
    // Two folders are merged: their files meet the same question one by one.
    add("上書き", FILECONFLICTANSWER::Overwrite);
    // Enter picks this one, not the overwrite button.
    add("スキップ", FILECONFLICTANSWER::Skip)->setDefault(true);
    add("名前を変更", FILECONFLICTANSWER::Rename);
    add("キャンセル", FILECONFLICTANSWER::Cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(m_all);
    layout->addLayout(buttons);
}

FILECONFLICTANSWER CFileConflictDialog::Ask()
{
    // Esc or closing the window sets no choice, so it counts as Cancel.
    m_choice = FILECONFLICTANSWER::Cancel;
    exec();
    return {m_choice, m_all->isChecked()};
}
