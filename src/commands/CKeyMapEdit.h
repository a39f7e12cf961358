#pragma once

#include "platform/CKeyMap.h"
#include "platform/CPreTranslate.h"

#include <QEvent>
#include <QLineEdit>
#include <QPointer>

// The key-capture box of the key binding page: each key press with a name
// (Tab, Enter and Esc included) replaces the text with its key string and
// tells the notify window; unnamed keys without modifiers type normally.
class CKeyMapEdit : public QLineEdit, public CPreTranslate
{
    Q_OBJECT
public:
    explicit CKeyMapEdit(QWidget *parent = nullptr);

    // Receives "UWM_ON_EDIT_KEY_MAP_NOTIFY" (sent, a CMessageEvent whose
    // first parameter is this box) after each captured key.
    void SetNotifyWindow(QObject *window);
    QObject *GetNotifyWindow() const { return m_notifyWindow; }

    static QEvent::Type NotifyMessage();

    bool PreTranslateKey(QKeyEvent *event) override;
    bool WantsKey(const QKeyEvent *event) const override;

Q_SIGNALS:
    void KeyMapNotify(CKeyMapEdit *edit);

protected:
    bool event(QEvent *event) override;

private:
    QString KeyStringOf(const QKeyEvent *event) const;

    CKeyMap m_keyMap;
    QPointer<QObject> m_notifyWindow;
};
