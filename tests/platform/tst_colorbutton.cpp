// The colour button's palette: a swatch sets the colour, the extra entry
// opens the colour dialog, and cancelling either changes nothing.
#include "platform/CColorButton.h"
#include "platform/CColorPicker.h"
#include "platform/CPopupMenu.h"

#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWidgetAction>

class tst_ColorButton : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        // The hooks are static and hold lambdas that refer to locals of the finished test, so they
        // must be cleared before the next row runs.
        CPopupMenu::SetHook({});
        CColorPicker::SetHook({});
    }

    void choose_data()
    {
        QTest::addColumn<QString>("pick"); // "swatch N", "other", "dismiss"
        QTest::addColumn<QColor>("dialogAnswer");
        QTest::addColumn<QColor>("expected");
        const QColor start(10, 20, 30);
        QTest::newRow("swatch") << "swatch 10" << QColor() << CColorButton::Palette()[10];
        QTest::newRow("other") << "other" << QColor(1, 2, 3) << QColor(1, 2, 3);
        // An invalid colour is the dialog's answer for cancel.
        QTest::newRow("other, cancelled") << "other" << QColor() << start;
        // The valid dialog answer must have no effect here, since the dialog is not opened.
        QTest::newRow("dismissed") << "dismiss" << QColor(1, 2, 3) << start;
    }

    void choose()
    {
        QFETCH(QString, pick);
        QFETCH(QColor, dialogAnswer);
        QFETCH(QColor, expected);
        CColorButton button;
        button.SetColor(QColor(10, 20, 30));
        button.SetOtherText(QStringLiteral("その他"));
        QSignalSpy changed(&button, &CColorButton::ColorChanged);
        QStringList entries;
        QColor dialogStart;
        // Stands in for showing the menu: the returned action is the entry chosen, and null means
        // that none was.
        CPopupMenu::SetHook([&](QMenu &menu) -> QAction * {
            QAction *other = nullptr;
            for (QAction *action : menu.actions()) {
                if (!action->text().isEmpty())
                    entries.append(action->text());
                if (action->text() == QStringLiteral("その他"))
                    other = action;
            }
            if (pick.startsWith("swatch")) {
                // The first entry holds the swatches in a widget. It has no text, which is why
                // entries lists just the extra one.
                auto *palette = qobject_cast<QWidgetAction *>(menu.actions().first());
                const auto swatches = palette->defaultWidget()->findChildren<QToolButton *>();
                // "swatch 10" without its first 7 characters leaves 10, used as an index into the
                // buttons, whose order must match Palette(). The click itself sets the colour, so
                // null is returned after it.
                swatches.value(pick.mid(7).toInt())->click();
                return nullptr;
            }
            return pick == "other" ? other : nullptr;
        });
        CColorPicker::SetHook([&](const QColor &initial) {
            dialogStart = initial;
            return dialogAnswer;
        });
        button.click();
        QCOMPARE(entries, QStringList{QStringLiteral("その他")});
        QCOMPARE(button.Color(), expected);
        // The signal comes once for a changed colour and not at all when the start colour stays.
        QCOMPARE(changed.size(), expected == QColor(10, 20, 30) ? 0 : 1);
        // The dialog must open on the button's current colour; in the other rows dialogStart stays
        // invalid, showing that it was not opened.
        QCOMPARE(dialogStart, pick == "other" ? QColor(10, 20, 30) : QColor());
    }
};

QTEST_MAIN(tst_ColorButton)
#include "tst_colorbutton.moc"
