/*
 * Turns a drive record into a toolbar action; label and tip are worked out once, in the
 * constructor, and nothing here refreshes them later.
 */
#include "CDriveButton.h"

#include "shellkit/core/CShellNamespace.h"
#include "shellkit/core/ShellDefs.h"

#include <QTextDocument>

CDriveButton::CDriveButton(const CDriveRecord &record, bool safeRemoval, QObject *parent)
    : QAction(parent)
    , m_record(record)
    , m_safeRemoval(safeRemoval)
    , m_tipText(TipTextOf(record, safeRemoval))
{
    // A single ampersand would mark a shortcut letter, so "R&D" becomes "R&&D" and shows as
    // written.
    QString text = record.name;
    setText(text.replace(QLatin1Char('&'), QLatin1String("&&")));
    // Tips would guess rich text and fold the lines otherwise.
    setToolTip(Qt::convertFromPlainText(m_tipText, Qt::WhiteSpacePre));
}

QString CDriveButton::TipTextOf(const CDriveRecord &record, bool safeRemoval)
{
    QString tip = safeRemoval ? QStringLiteral("ハードウェアの安全な取り外し\n\n") : QString();
    tip += CShellNamespace::DisplayName(record.item, SHGDN_FORADDRESSBAR);
    // Trimming copes with a missing vendor or product; with both empty nothing remains and no line
    // is added.
    const QString device = (record.vendor + QLatin1Char(' ') + record.product).trimmed();
    if (!device.isEmpty())
        tip += QLatin1Char('\n') + device;
    if (!safeRemoval)
        tip += QStringLiteral("\n\n右クリックメニュー");
    return tip;
}
