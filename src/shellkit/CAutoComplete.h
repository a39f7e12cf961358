#pragma once

#include <QObject>
#include <QPointer>

class CEnumString;
class QCompleter;
class QLineEdit;
class QStringListModel;

// Completion of a line edit from a CEnumString: a list of suggestions under
// the box while typing, the rest of the first suggestion appended and
// selected, and Tab taking the highlighted (or first) suggestion while the
// focus stays in the box. Suggestions match case-insensitively by prefix.
class CAutoComplete : public QObject
{
    Q_OBJECT
public:
    CAutoComplete(QLineEdit *edit, CEnumString *source, QObject *parent = nullptr);

    // Reads the source again from its start; call after the source changed.
    void Reload();
    // Candidates from elsewhere (a folder listing): they replace the list
    // until the next Reload.
    void SetCandidates(const QStringList &candidates);
    // Offers suggestions again for the text as typed, for candidates that
    // arrived after the typing; appends only while nothing else changed.
    void Resuggest();
    QCompleter *GetCompleter() const { return m_completer; }
    // The suggestions for a prefix, in the source's order.
    QStringList Matches(const QString &prefix) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void OnTextEdited(const QString &text);
    void Suggest(const QString &text, bool append);
    void AcceptSuggestion();

    QPointer<QLineEdit> m_edit;
    CEnumString *m_source;
    QStringListModel *m_model;
    QCompleter *m_completer;
    QString m_typed; // the text as the user typed it, before appending
};
