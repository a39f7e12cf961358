#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class CAutoComplete;
class CJobChannel;
class QLineEdit;

// Folder paths as the suggestions of an auto-complete box: while an
// absolute path is typed, the folders inside its last complete folder are
// listed on a worker and offered. The listing is a function, so a
// namespace-backed one can take the place of the plain directory read.
class CFolderCompletion : public QObject
{
    Q_OBJECT
public:
    // Names of the sub-folders of an absolute folder path ending in "/";
    // runs on a worker thread and may be slow.
    using Lister = std::function<QStringList(const QString &folder)>;

    CFolderCompletion(QLineEdit *edit, CAutoComplete *autoComplete, QObject *parent = nullptr);
    ~CFolderCompletion() override;

    void SetLister(Lister lister);
    static QStringList ListSubfolders(const QString &folder);

protected:
    void customEvent(QEvent *event) override;

private:
    void OnTextEdited(const QString &text);

    QLineEdit *m_edit;
    CAutoComplete *m_autoComplete;
    Lister m_lister;
    std::shared_ptr<CJobChannel> m_channel;
    QString m_folder; // the folder listed or being listed
    quint64 m_generation = 0;
};
