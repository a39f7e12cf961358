#include "CMessageBox.h"

#include <QApplication>

namespace {
CMessageBox::Hook &hook()
{
    static CMessageBox::Hook h;
    return h;
}
} // namespace

void CMessageBox::SetHook(Hook h)
{
    hook() = std::move(h);
}

QMessageBox::StandardButton CMessageBox::Show(QWidget *parent, const QString &text,
    QMessageBox::StandardButtons buttons, QMessageBox::Icon icon)
{
    if (hook())
        return hook()(Request{text, buttons, icon});
    if (!qApp) {
        // Before the application exists there is no one to show a window to.
        qWarning("%s", qUtf8Printable(text));
        return QMessageBox::Ok;
    }
    QMessageBox box(icon, QStringLiteral("Kestrune"), text, buttons, parent);
    box.setTextFormat(Qt::PlainText);
    return QMessageBox::StandardButton(box.exec());
}
