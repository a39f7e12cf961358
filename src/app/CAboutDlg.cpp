/*
 * Builds the whole dialog in its constructor: icon and version text side by side above an OK
 * button that closes it. The widgets are children of the dialog and are deleted with it.
 */
#include "CAboutDlg.h"

#include "app/CProgramArt.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

CAboutDlg::CAboutDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("100"));
    setWindowTitle(QString::fromUtf8("バージョン情報 Kestrune"));
    auto *icon = new QLabel(this);
    icon->setPixmap(CProgramArt::ProgramIcon().pixmap(32, 32));
    auto *text = new QLabel(QStringLiteral("Kestrune, Version 1.5"), this);
    text->setObjectName(QStringLiteral("version"));
    text->setTextFormat(Qt::PlainText);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto *row = new QHBoxLayout;
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addSpacing(12);
    row->addWidget(text, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    // Comes last because the size hint depends on the finished layout; the width is at least 300.
    setFixedSize(sizeHint().expandedTo(QSize(300, 0)));
}
