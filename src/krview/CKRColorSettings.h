#pragma once

#include <QColor>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class CIniFile;

// The list's colours: one per item state (always all nine once loaded) and
// one per extension as entered on the colour sheet. Extension keys are exact
// ("JPG" and "jpg" are two entries) and keep the order they were added in.
class CKRColorSettings
{
public:
    static QString FileName() { return QStringLiteral("KRView.ini"); }

    // The maps of the loaded plug-in: set by InitializeDLL, cleared by
    // TerminationDLL.
    static CKRColorSettings *Instance();
    static void SetInstance(CKRColorSettings *settings);

    // The nine state keys in file order.
    static const QStringList &StateNames();

    bool HasStateColor(const QString &name) const;
    // The stored colour, or the state's fallback when the key is unknown.
    QColor StateColor(const QString &name) const;
    void SetStateColor(const QString &name, const QColor &color);

    using ExtensionColorList = QList<QPair<QString, QColor>>;
    const ExtensionColorList &ExtensionColors() const { return m_extensionColors; }
    bool ExtensionColor(const QString &extension, QColor &color) const;
    void SetExtensionColor(const QString &extension, const QColor &color);
    void SetExtensionColors(const ExtensionColorList &colors);

    void Load(const CIniFile &ini);
    // Writes the state colours and replaces the "ExtensionColor" section;
    // the file's other sections stay as they are.
    void Save(CIniFile &ini) const;

    bool LoadFile(const QString &path);
    // One atomic save; false (and the old file kept) when it failed.
    bool SaveFile(const QString &path) const;

private:
    ExtensionColorList m_stateColors;
    ExtensionColorList m_extensionColors;
};
