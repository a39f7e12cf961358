#include "shellkit/CAppChooserDialog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

// The application chooser: the search narrows the list and picks the first
// match, so typing and Enter opens it; nothing is chosen while nothing matches.
class tst_AppChooser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void searchPicksFirstMatch()
    {
        CAppChooserDialog dialog({{"org.example.Editor.desktop", "Text Editor", {}},
            {"org.example.Viewer.desktop", "Image Viewer", {}},
            {"org.example.Writer.desktop", "Word Writer", {}}});
        QVERIFY(dialog.ChosenId().isEmpty());
        QTest::keyClicks(dialog.SearchField(), "WRI");
        QCOMPARE(dialog.ChosenId(), "org.example.Writer.desktop");
        QVERIFY(dialog.List()->item(0)->isHidden());
        QVERIFY(!dialog.List()->item(2)->isHidden());
        dialog.SearchField()->setText("e");
        // The current choice still matches, so it stays.
        QCOMPARE(dialog.ChosenId(), "org.example.Writer.desktop");
        dialog.SearchField()->setText("nothing like it");
        QVERIFY(dialog.ChosenId().isEmpty());
        dialog.SearchField()->clear();
        QCOMPARE(dialog.ChosenId(), "org.example.Editor.desktop");
        QVERIFY(!dialog.RememberAsDefault());
    }
};

QTEST_MAIN(tst_AppChooser)
#include "tst_appchooser.moc"
