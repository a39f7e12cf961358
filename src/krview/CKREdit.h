#pragma once

#include "shellkit/CZEdit.h"

// The list's rename box. Its selection mode picks what a fresh edit selects:
// 0 the whole name, 1 the part before the extension, 2 the extension. Up and
// Down (without Ctrl) step through the modes while editing.
class CKREdit : public CZEdit
{
    Q_OBJECT
public:
    enum SelectionMode { WholeText = 0, BeforeExtension = 1, Extension = 2 };

    explicit CKREdit(QWidget *parent = nullptr);

    int SelectionMode() const { return m_mode; }
    // Values outside 0 to 2 count as the whole text.
    void SetSelectionMode(int mode);
    // Selects the mode's range once the events already queued are through,
    // so an item view that selects the whole text when it opens the editor
    // does not undo it.
    void ApplySelectionMode();
    // The range a mode selects in a text: first character and length.
    struct Range
    {
        int start = 0;
        int length = 0;
    };
    static Range RangeFor(const QString &text, int mode);

    bool PreTranslateKey(QKeyEvent *event) override;
    bool WantsKey(const QKeyEvent *event) const override;

private:
    void SelectModeRange();

    int m_mode = WholeText;
};
