#include "CApplicationLook.h"

#include <QApplication>
#include <QPalette>
#include <QProxyStyle>
#include <QSettings>
#include <QStyleFactory>

namespace {

struct Look
{
    int id;
    const char *style;
    QRgb window; // window and button faces
    QRgb base; // text fields and lists
    QRgb text; // text on both
    QRgb highlight; // selection
};

// Faces and selection colours of the looks the ids are named after; only
// "Windows" and "Fusion" exist as widget styles here, so the palettes carry
// the difference.
constexpr Look kLooks[] = {
    {205, "Windows", 0xd4d0c8, 0xffffff, 0x000000, 0x0a246a},
    {206, "Fusion", 0xf7f6f3, 0xffffff, 0x000000, 0x316ac5},
    {207, "Windows", 0xece9d8, 0xffffff, 0x000000, 0x316ac5},
    {208, "Fusion", 0xc4daf9, 0xffffff, 0x000000, 0x3169c6},
    {209, "Fusion", 0xeeede5, 0xffffff, 0x000000, 0x3169c6},
    {210, "Fusion", 0xe9ecee, 0xffffff, 0x000000, 0x3399ff},
    {215, "Fusion", 0xbfdbff, 0xffffff, 0x15428b, 0x3399ff},
    {216, "Fusion", 0x535353, 0x3c3c3c, 0xf0f0f0, 0xffa500},
    {217, "Fusion", 0xdde1e6, 0xffffff, 0x000000, 0x6f8fb5},
    {218, "Fusion", 0xcde6e4, 0xffffff, 0x10403c, 0x4aa3a0},
    {219, "Fusion", 0xf0f0f0, 0xffffff, 0x000000, 0x3399ff},
};

// The style an unknown id falls back to: the "Office 2007" look last chosen.
int g_office2007 = 215;

const Look &lookFor(int id)
{
    for (const Look &look : kLooks) {
        if (look.id == id)
            return look;
    }
    return lookFor(g_office2007);
}

// Group-tab rows switch tabs by our own wheel rules only.
class CLookStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
        QStyleHintReturn *returnData) const override
    {
        if (hint == SH_TabBar_AllowWheelScrolling)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

bool CApplicationLook::IsKnown(int id)
{
    for (const Look &look : kLooks) {
        if (look.id == id)
            return true;
    }
    return false;
}

QString CApplicationLook::StyleName(int id)
{
    return QString::fromLatin1(lookFor(id).style);
}

QPalette CApplicationLook::Palette(int id)
{
    const Look &look = lookFor(id);
    const QColor window(look.window), base(look.base), text(look.text);
    QPalette palette(text, window, window.lighter(130), window.darker(160), window.darker(120),
        text, QColor(Qt::white), base, window);
    palette.setColor(QPalette::Highlight, QColor(look.highlight));
    palette.setColor(QPalette::HighlightedText, QColor(Qt::white));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::ToolTipBase, QColor(0xffffe1));
    palette.setColor(QPalette::ToolTipText, QColor(Qt::black));
    // Half-way between text and face stays readable on light and dark looks.
    const QColor disabled((text.red() + window.red()) / 2, (text.green() + window.green()) / 2,
        (text.blue() + window.blue()) / 2);
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabled);
    return palette;
}

void CApplicationLook::Apply(int id)
{
    if (id >= 215 && id <= 218)
        g_office2007 = id;
    if (QStyle *base = QStyleFactory::create(StyleName(id)))
        QApplication::setStyle(new CLookStyle(base));
    QApplication::setPalette(Palette(id));
}

int CApplicationLook::ReadStored()
{
    QSettings store(QStringLiteral("Pallwick"), QStringLiteral("Kestrune"));
    bool ok = false;
    const int id = store.value(QStringLiteral("ApplicationLook")).toInt(&ok);
    return ok ? id : int(Default);
}

void CApplicationLook::WriteStored(int id)
{
    QSettings store(QStringLiteral("Pallwick"), QStringLiteral("Kestrune"));
    // Start-up applies the stored look again: rewriting it would only cost
    // a synced file write before the first paint.
    if (store.value(QStringLiteral("ApplicationLook")) == id)
        return;
    store.setValue(QStringLiteral("ApplicationLook"), id);
    store.sync();
}
