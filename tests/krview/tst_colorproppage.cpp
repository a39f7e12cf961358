// The settings sheet and its page "色": filled from the colour maps, which
// change only at OK or Apply.
#include "../support/CMessageRecorder.h"
#include "krview/CColorPropPage.h"
#include "krview/CKRColorSettings.h"
#include "krview/CKRViewPropSheet.h"
#include "platform/CColorButton.h"
#include "platform/CPropertyGrid.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using ColorList = CKRColorSettings::ExtensionColorList;

namespace {

// A copy of the state colours in the fixed order of StateNames, so two snapshots can be compared
// as lists. Extension colours aren't included and are compared separately.
ColorList States(const CKRColorSettings &colors)
{
    ColorList states;
    for (const QString &key : CKRColorSettings::StateNames())
        states.append({key, colors.StateColor(key)});
    return states;
}

// Each state gets its own colour, (10, 245, 7), then (30, 225, 7) and so on, so a button tied to
// the wrong state is noticed. The red value stays within 255 for up to 13 states. The extensions
// differ in case to show that names aren't folded.
CKRColorSettings Sample()
{
    CKRColorSettings colors;
    int shade = 10;
    for (const QString &key : CKRColorSettings::StateNames()) {
        colors.SetStateColor(key, QColor(shade, 255 - shade, 7));
        shade += 20;
    }
    colors.SetExtensionColors({{"txt", QColor(1, 2, 3)}, {"PNG", QColor(4, 5, 6)}});
    return colors;
}

// Takes the same path as a user: the name goes into the edit box and AddExtension reads it from
// there. The new row is white until its editor is given another colour.
void Add(CColorPropPage *page, const QString &name)
{
    page->ExtensionEdit()->setText(name);
    page->AddExtension();
}

} // namespace

class tst_ColorPropPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void opensFromTheMaps();
    void okApplyCancel_data();
    void okApplyCancel();
    void addKeepsNamesAsTyped();
    void addRefusesNamesTheFileCannotKeep_data();
    void addRefusesNamesTheFileCannotKeep();
    void deleteRemovesOnlyTheSelected();
};

void tst_ColorPropPage::opensFromTheMaps()
{
    CKRColorSettings colors = Sample();
    // The sheet writes back into the object it is given at OK or Apply, so that object must
    // outlive the sheet.
    CKRViewPropSheet sheet(colors, nullptr);
    QCOMPARE(sheet.windowTitle(), QStringLiteral("設定"));
    QCOMPARE(sheet.ListWidth(), 100);
    CColorPropPage *page = sheet.ColorPage();
    QCOMPARE(page->windowTitle(), QStringLiteral("色"));
    for (const auto &[key, color] : States(colors)) {
        // Checks the pointer before the lines below use it, and names the state if its button is
        // missing.
        QVERIFY2(page->StateButton(key), qPrintable(key));
        QCOMPARE(page->StateButton(key)->Color(), color);
        QCOMPARE(page->StateButton(key)->OtherText(), QStringLiteral("その他"));
    }
    CPropertyGrid *grid = page->Grid();
    QCOMPARE(grid->PropertyCount(), 2);
    QCOMPARE(grid->PropertyName(0), QStringLiteral("txt"));
    QCOMPARE(grid->PropertyColor(0), QColor(1, 2, 3));
    QCOMPARE(grid->PropertyName(1), QStringLiteral("PNG"));
    QCOMPARE(grid->PropertyColor(1), QColor(4, 5, 6));
    QCOMPARE(grid->ColorEditor(1)->OtherText(), QStringLiteral("その他"));

    // A state the map lacks shows the colour the list falls back to.
    CKRColorSettings empty;
    CKRViewPropSheet fresh(empty, nullptr);
    QCOMPARE(fresh.ColorPage()->StateButton("CutColor")->Color(), QColor(170, 170, 170));
}

void tst_ColorPropPage::okApplyCancel_data()
{
    QTest::addColumn<QString>("steps");
    // Each row is a small script that okApplyCancel splits at the blanks. "edit" has to come
    // before any "apply", because it checks that the maps still equal their first snapshot.
    QTest::newRow("cancel") << "edit cancel";
    QTest::newRow("ok") << "edit ok";
    QTest::newRow("apply, then cancel") << "edit apply edit2 cancel";
    QTest::newRow("apply, then ok") << "edit apply edit2 ok";
}

void tst_ColorPropPage::okApplyCancel()
{
    QFETCH(QString, steps);
    CKRColorSettings colors = Sample();
    const ColorList statesBefore = States(colors);
    const ColorList extensionsBefore = colors.ExtensionColors();
    // What a cancel must leave behind: the starting colours, or those of the last "apply" once
    // there has been one.
    ColorList statesApplied = statesBefore;
    ColorList extensionsApplied = extensionsBefore;

    CKRViewPropSheet sheet(colors, nullptr);
    CColorPropPage *page = sheet.ColorPage();
    for (const QString &step : steps.split(' ')) {
        if (step == "edit") {
            page->StateButton("CutColor")->SetColor(QColor(9, 9, 9));
            page->Grid()->ColorEditor(0)->SetColor(QColor(8, 8, 8));
            Add(page, "md");
            // Nothing reaches the maps before OK or Apply.
            QCOMPARE(States(colors), statesBefore);
            QCOMPARE(colors.ExtensionColors(), extensionsBefore);
        } else if (step == "edit2") {
            page->StateButton("DefaultTextColor")->SetColor(QColor(200, 0, 0));
            Add(page, "log");
        } else if (step == "apply") {
            sheet.ApplyButton()->click();
            statesApplied = States(colors);
            extensionsApplied = colors.ExtensionColors();
            QCOMPARE(colors.StateColor("CutColor"), QColor(9, 9, 9));
            // The extra parentheses keep the commas inside the braces from being read as
            // separators of the macro's arguments. "md" is white because the edit added it without
            // choosing a colour.
            QCOMPARE(extensionsApplied,
                (ColorList{{"txt", QColor(8, 8, 8)}, {"PNG", QColor(4, 5, 6)},
                    {"md", QColor(Qt::white)}}));
        } else if (step == "cancel") {
            sheet.reject();
            QCOMPARE(sheet.result(), int(QDialog::Rejected));
            // After "apply" and "edit2" this shows that cancel drops only the later edits and
            // doesn't take back what was applied.
            QCOMPARE(States(colors), statesApplied);
            QCOMPARE(colors.ExtensionColors(), extensionsApplied);
        } else if (step == "ok") {
            sheet.accept();
            QCOMPARE(sheet.result(), int(QDialog::Accepted));
            QCOMPARE(colors.StateColor("CutColor"), QColor(9, 9, 9));
            QCOMPARE(colors.ExtensionColors().value(0), (QPair<QString, QColor>("txt", {8, 8, 8})));
            QCOMPARE(colors.ExtensionColors().value(2).first, QStringLiteral("md"));
            if (steps.contains("edit2")) {
                QCOMPARE(colors.StateColor("DefaultTextColor"), QColor(200, 0, 0));
                // txt, PNG and md from the first edit, plus log from the second: an earlier Apply
                // doesn't stop OK from storing what came after it.
                QCOMPARE(colors.ExtensionColors().size(), 4);
            }
        }
    }
}

void tst_ColorPropPage::addKeepsNamesAsTyped()
{
    CKRColorSettings colors;
    CKRViewPropSheet sheet(colors, nullptr);
    CColorPropPage *page = sheet.ColorPage();
    // Case and a leading dot are kept, and the grid accepts the same name twice, so these four
    // calls give four rows.
    for (const char *name : {"JPG", ".png", "jpg", "jpg"})
        Add(page, QString::fromLatin1(name));
    Add(page, QString()); // an empty box adds nothing
    CPropertyGrid *grid = page->Grid();
    QCOMPARE(grid->PropertyCount(), 4);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(grid->PropertyColor(i), QColor(Qt::white));
    grid->ColorEditor(2)->SetColor(QColor(1, 1, 1));
    grid->ColorEditor(3)->SetColor(QColor(2, 2, 2));
    sheet.accept();
    // Equal names are merged when stored and the last row wins: row 2 sets jpg to (1, 1, 1), row 3
    // to (2, 2, 2), and one jpg with (2, 2, 2) remains. JPG stays separate because case counts.
    const ColorList expected{
        {"JPG", QColor(Qt::white)}, {".png", QColor(Qt::white)}, {"jpg", QColor(2, 2, 2)}};
    QCOMPARE(colors.ExtensionColors(), expected);

    // What the sheet stored is what the next start reads.
    QTemporaryDir dir;
    const QString path = dir.filePath(CKRColorSettings::FileName());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(colors.SaveFile(path));
    CKRColorSettings again;
    QVERIFY(again.LoadFile(path));
    // The comparison covers order, case, the dot and the colours, so saving may not tidy up any of
    // them.
    QCOMPARE(again.ExtensionColors(), expected);
}

void tst_ColorPropPage::addRefusesNamesTheFileCannotKeep_data()
{
    // Names that a text file of "name=value" lines could not give back unchanged: the first "="
    // ends the name, blanks at the ends are lost, a line break splits the entry, and ";" or "[" at
    // the start makes the line something else.
    QTest::addColumn<QString>("name");
    QTest::newRow("equals sign") << "a=b";
    QTest::newRow("leading blank") << " jpg";
    QTest::newRow("trailing blank") << "jpg ";
    QTest::newRow("line break") << "jp\ng";
    QTest::newRow("comment") << ";jpg";
    QTest::newRow("section") << "[jpg]";
}

void tst_ColorPropPage::addRefusesNamesTheFileCannotKeep()
{
    QFETCH(QString, name);
    CKRColorSettings colors;
    CKRViewPropSheet sheet(colors, nullptr);
    // Has to exist before Add, since it catches the message that the refusal shows.
    CMessageRecorder messages;
    Add(sheet.ColorPage(), name);
    QCOMPARE(sheet.ColorPage()->Grid()->PropertyCount(), 0);
    QCOMPARE(messages.Texts().size(), 1);
    // The message must quote the refused name, and there must be exactly one message per refusal.
    QVERIFY(messages.Texts().first().contains(name));
}

void tst_ColorPropPage::deleteRemovesOnlyTheSelected()
{
    CKRColorSettings colors = Sample();
    CKRViewPropSheet sheet(colors, nullptr);
    CColorPropPage *page = sheet.ColorPage();
    CPropertyGrid *grid = page->Grid();
    // Nothing is selected yet, so this call must leave both rows in place.
    page->DeleteExtension();
    QCOMPARE(grid->PropertyCount(), 2);
    // Row 0 is txt. Once it is deleted, PNG moves up to index 0.
    grid->setCurrentItem(grid->topLevelItem(0));
    page->DeleteExtension();
    QCOMPARE(grid->PropertyCount(), 1);
    QCOMPARE(grid->PropertyName(0), QStringLiteral("PNG"));
    sheet.accept();
    // The deletion touches only the grid until accept() carries it into the map.
    QCOMPARE(colors.ExtensionColors(), (ColorList{{"PNG", QColor(4, 5, 6)}}));
}

QTEST_MAIN(tst_ColorPropPage)
#include "tst_colorproppage.moc"
