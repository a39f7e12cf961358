/*
 * Builds the colour page from a settings object and writes the edits back on request. The
 * constructor copies the state colours into buttons and the extension colours into a grid; adding
 * and deleting extensions then changes only the grid. Apply collects both into the settings
 * object, which is held by reference and must outlive the page. It saves no file itself.
 */
#include "CColorPropPage.h"

#include "krview/CKRColorSettings.h"
#include "platform/CColorButton.h"
#include "platform/CIniFile.h"
#include "platform/CMessageBox.h"
#include "platform/CPropertyGrid.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString kOther = QStringLiteral("その他");
} // namespace

CColorPropPage::CColorPropPage(CKRColorSettings &colors, QWidget *parent)
    : QWidget(parent)
    , m_colors(colors)
    , m_grid(new CPropertyGrid(this))
    , m_edit(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("色"));
    // Each row holds a caption and a settings key. The key also becomes the button's object name
    // and is what StateButton and Apply use, so it must match the settings' spelling exactly.
    static const char *const rows[][2]
        = {{"テキスト", "DefaultTextColor"}, {"背景", "DefaultBackColor"},
            {"圧縮属性", "CompressedColor"}, {"暗号化属性", "EncryptedColor"},
            {"読み取り専用属性", "ReadOnlyColor"}, {"隠しファイル属性", "GhostedColor"},
            {"コピー", "CopyColor"}, {"切り取り", "CutColor"}, {"新規追加", "NewContentColor"}};
    auto *states = new QGridLayout;
    for (const auto &row : rows) {
        const QString key = QLatin1String(row[1]);
        auto *button = new CColorButton(this);
        button->setObjectName(key);
        button->SetOtherText(kOther);
        // A key the map lacks keeps the colour the list falls back to.
        button->SetColor(m_colors.StateColor(key));
        auto *label = new QLabel(QString::fromUtf8(row[0]), this);
        label->setBuddy(button);
        // The count before the append is the row number: 0 for the first button, 8 for the ninth.
        const int line = int(m_buttons.size());
        states->addWidget(button, line, 0);
        states->addWidget(label, line, 1);
        m_buttons.append({key, button});
    }
    // The empty row below the last button takes all the spare height, which keeps the buttons
    // together at the top.
    states->setRowStretch(int(m_buttons.size()), 1);

    for (const auto &[name, color] : m_colors.ExtensionColors())
        m_grid->AddColorProperty(name, color, kOther);

    auto *add = new QPushButton(QStringLiteral("追加"), this);
    auto *remove = new QPushButton(QStringLiteral("削除"), this);
    connect(add, &QPushButton::clicked, this, &CColorPropPage::AddExtension);
    connect(remove, &QPushButton::clicked, this, &CColorPropPage::DeleteExtension);
    auto *editRow = new QHBoxLayout;
    editRow->addWidget(m_edit, 1);
    editRow->addWidget(add);
    editRow->addWidget(remove);

    auto *extensions = new QVBoxLayout;
    extensions->addWidget(new QLabel(QStringLiteral("拡張子ごとの背景色"), this));
    extensions->addWidget(m_grid, 1);
    extensions->addLayout(editRow);

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(states);
    layout->addLayout(extensions, 1);
    setMinimumSize(425, 255);
}

CColorButton *CColorPropPage::StateButton(const QString &key) const
{
    // A linear, case-sensitive search; an unknown key gives null, so callers must check the
    // result.
    for (const auto &[name, button] : m_buttons) {
        if (name == key)
            return button;
    }
    return nullptr;
}

void CColorPropPage::AddExtension()
{
    const QString name = m_edit->text();
    // An empty box is ignored without a message, unlike a name that cannot be stored.
    if (name.isEmpty())
        return;
    // The key must read back as written: no "=", no line break, no blanks
    // around it, no leading ";" or "[".
    if (!CIniFile::IsValidKeyName(name)) {
        CMessageBox::Show(this,
            QStringLiteral("「%1」は拡張子として登録できません。\n"
                           "「=」や改行を含む名前、前後に空白のある名前、"
                           "「;」や「[」で始まる名前は設定ファイルに保存できません。")
                .arg(name));
        return;
    }
    m_grid->AddColorProperty(name, Qt::white, kOther);
}

void CColorPropPage::DeleteExtension()
{
    // A negative index means that nothing is selected.
    const int selected = m_grid->SelectedProperty();
    if (selected >= 0)
        m_grid->RemoveProperty(selected);
}

void CColorPropPage::Apply()
{
    // Every button is written, changed or not, so a state that was showing its fallback colour
    // passes that colour on as its own.
    for (const auto &[key, button] : m_buttons)
        m_colors.SetStateColor(key, button->Color());
    // The list is built afresh and handed over whole: an extension deleted from the grid is simply
    // not in it, and so leaves the settings too.
    CKRColorSettings::ExtensionColorList extensions;
    for (int i = 0; i < m_grid->PropertyCount(); ++i)
        extensions.append({m_grid->PropertyName(i), m_grid->PropertyColor(i)});
    m_colors.SetExtensionColors(extensions);
}
