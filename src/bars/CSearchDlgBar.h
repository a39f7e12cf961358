#pragma once

#include "bars/CDialogBarEx.h"

#include <QPointer>
#include <QStringList>

class CFrameTabs;
class CIniFile;
class CSearchEdit;
class QComboBox;
class QPushButton;

// Band 231: a search text and a method become wildcard patterns, which the
// active folder view searches for (next match, select all) or filters its
// list by. The texts searched for are a history kept in "Kestrune.ini".
class CSearchDlgBar : public CDialogBarEx
{
    Q_OBJECT
public:
    // What the view is asked to do with the patterns.
    enum Mode { NextMatch = 0, SelectAll = 1, Filter = 2 };
    // Where "*" goes: 0 after the term, 1 before, 2 on both sides, 3 none.
    enum Method { Prefix = 0, Suffix = 1, Substring = 2, Exact = 3 };
    static constexpr int MaxHistory = 30;

    explicit CSearchDlgBar(CFrameTabs *tabs, QWidget *parent = nullptr);

    // The text split at every ":" into terms, each made a pattern by the
    // method; a method outside 0 to 3 counts as 2.
    static QStringList BuildPatterns(const QString &text, int method);
    // The method of a menu id (40007 to 40010; any other gives 2).
    static int MethodOfMenuId(int id);
    static QString MethodText(int method);

    // The "Search Bar" keys: read at creation, written at the frame's save.
    void LoadSettings(const CIniFile &ini);
    bool SaveSettings(CIniFile &ini) const;

    // The text into the history, then the patterns to the active view (an
    // empty pattern list only for the filter, which it removes).
    void Search(int mode);
    // An empty text, and the view's filter removed.
    void Clear();
    // Enter in the edit field: Ctrl select all, else Shift filter, else
    // next match.
    void OnEnterKey(Qt::KeyboardModifiers keys);
    void ChooseMethod();
    void SetSearchMethod(int method);
    int SearchMethod() const { return m_method; }
    // The focus in the box with its text selected.
    void FocusEdit();

    // The settings sheet's operations.
    void SetUseDefaultHistory(bool useDefault) { m_useDefaultHistory = useDefault; }
    bool UsesDefaultHistory() const { return m_useDefaultHistory; }
    void ClearHistory();
    // Writes the history as "DefaultFilter" into the file now.
    bool StoreHistoryAsDefault(const QString &iniPath) const;
    QStringList History() const;

    QComboBox *ComboBox() const { return m_combo; }
    CSearchEdit *Edit() const { return m_edit; }
    // By control id: 1037 clear, 1028 search, 1029 select, 1031 filter,
    // 1038 method.
    QPushButton *Button(int id) const;

protected:
    int ContentHeight() const override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void AddToHistory(const QString &text);

    QPointer<CFrameTabs> m_tabs;
    CSearchEdit *m_edit;
    QComboBox *m_combo;
    QPushButton *m_methodButton;
    bool m_useDefaultHistory = true;
    int m_method = Substring;
};
