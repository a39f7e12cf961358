#include "CGestureSettings.h"

#include "platform/CIniFile.h"
#include "platform/CProfile.h"
#include "platform/CSettingsLocation.h"

namespace {

const QString kSection = QStringLiteral("MouseGesture");

QString IniPath()
{
    return CSettingsLocation::SettingsPath(QStringLiteral("Kestrune.ini"));
}

} // namespace

void CGestureSettings::Read(const CIniFile &ini)
{
    const auto readInt = [&](const char *key, const char *defaultText, int &target) {
        CProfile::ReadInt(
            ini, kSection, QString::fromLatin1(key), QString::fromLatin1(defaultText), target);
    };
    const auto readColor = [&](const char *key, const char *defaultText, QColor &target) {
        CProfile::ReadColor(
            ini, kSection, QString::fromLatin1(key), QString::fromLatin1(defaultText), target);
    };
    readInt("UseMouseGesture", "1", m_useMouseGesture);
    readInt("JudgeDistance", "75", m_judgeDistance);
    readInt("UseSameDirection", "1", m_useSameDirection);
    readInt("BandDraw", "1", m_bandDraw);
    readInt("BandDesktop", "0", m_bandDesktop);
    readColor("BandColor", "000,000,000", m_bandColor);
    readColor("BandTextColor", "255,255,255", m_bandTextColor);
    readInt("BandPos", "1", m_bandPos);
    readInt("TrackDraw", "0", m_trackDraw);
    readColor("TrackColor", "000,000,000", m_trackColor);
    readInt("TrackWidth", "4", m_trackWidth);
}

bool CGestureSettings::Write(CIniFile &ini) const
{
    bool ok = true;
    const auto writeInt = [&](const char *key, int value) {
        ok = CProfile::WriteInt(ini, kSection, QString::fromLatin1(key), value) && ok;
    };
    const auto writeColor = [&](const char *key, const QColor &value) {
        ok = CProfile::WriteColor(ini, kSection, QString::fromLatin1(key), value) && ok;
    };
    writeInt("UseMouseGesture", m_useMouseGesture);
    writeInt("JudgeDistance", m_judgeDistance);
    writeInt("UseSameDirection", m_useSameDirection);
    writeInt("BandDraw", m_bandDraw);
    writeInt("BandDesktop", m_bandDesktop);
    writeColor("BandColor", m_bandColor);
    writeColor("BandTextColor", m_bandTextColor);
    writeInt("BandPos", m_bandPos);
    writeInt("TrackDraw", m_trackDraw);
    writeColor("TrackColor", m_trackColor);
    writeInt("TrackWidth", m_trackWidth);
    return ok;
}

CGestureSettings CGestureSettings::Clamped() const
{
    CGestureSettings clamped = *this;
    if (clamped.m_judgeDistance < 20 || clamped.m_judgeDistance > 500)
        clamped.m_judgeDistance = 75;
    if (clamped.m_trackWidth <= 0)
        clamped.m_trackWidth = 1;
    return clamped;
}

void CGestureSettings::LoadSettings()
{
    Read(CIniFile(IniPath()));
}

bool CGestureSettings::SaveSettings()
{
    CIniFile ini(IniPath());
    return Write(ini) && ini.Save();
}
