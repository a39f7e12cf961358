#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <optional>

class QLineEdit;

// The one-line edit dialog: tab names and favourite comments. The text
// comes back only after OK; line breaks (a pasted block) become spaces, as
// the settings files hold one line per value.
class CEditDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CEditDlg(QWidget *parent = nullptr);

    void SetCaption(const QString &caption) { setWindowTitle(caption); }
    void SetText(const QString &text);
    // The given text; after OK the edit box's text.
    QString Text() const { return m_text; }
    QLineEdit *Edit() const { return m_edit; }

    void accept() override;

    // Runs the dialog modally: the text after OK (possibly empty), none
    // when cancelled. Tests answer through the hook instead.
    static std::optional<QString> Ask(QWidget *parent, const QString &caption, const QString &text);
    using Hook = std::function<std::optional<QString>(const QString &caption, const QString &text)>;
    static void SetHook(Hook hook);

    static QString WithoutLineBreaks(const QString &text);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString m_text;
    QLineEdit *m_edit = nullptr;
};
