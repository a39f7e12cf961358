#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>

class QWidget;

// Every message box and question of both deliverables goes through here, so
// tests can record them and script the answers instead of blocking.
class CMessageBox
{
public:
    struct Request
    {
        QString text;
        QMessageBox::StandardButtons buttons;
        QMessageBox::Icon icon;
    };
    using Hook = std::function<QMessageBox::StandardButton(const Request &)>;

    // Texts are shown as plain text: they often carry names from data.
    static QMessageBox::StandardButton Show(QWidget *parent, const QString &text,
        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
        QMessageBox::Icon icon = QMessageBox::Warning);
    static void SetHook(Hook hook);
};
