#pragma once

#include <QString>
#include <QtGlobal>

// The namespace layer keeps the shell's numeric values, so code written
// against attribute masks, enumeration flags and name kinds reads the same.

// Item attributes.
enum : quint32 {
    SFGAO_CANCOPY = 0x00000001,
    SFGAO_CANMOVE = 0x00000002,
    SFGAO_CANLINK = 0x00000004,
    SFGAO_CANRENAME = 0x00000010,
    SFGAO_CANDELETE = 0x00000020,
    SFGAO_HASPROPSHEET = 0x00000040,
    SFGAO_DROPTARGET = 0x00000100,
    SFGAO_ENCRYPTED = 0x00002000,
    SFGAO_GHOSTED = 0x00008000,
    SFGAO_LINK = 0x00010000,
    SFGAO_READONLY = 0x00040000,
    SFGAO_HIDDEN = 0x00080000,
    SFGAO_VALIDATE = 0x01000000,
    SFGAO_REMOVABLE = 0x02000000,
    SFGAO_COMPRESSED = 0x04000000,
    SFGAO_FILESYSANCESTOR = 0x10000000,
    SFGAO_FOLDER = 0x20000000,
    SFGAO_FILESYSTEM = 0x40000000,
    SFGAO_HASSUBFOLDER = 0x80000000,
};

// Enumeration flags.
enum : quint32 {
    SHCONTF_FOLDERS = 0x20,
    SHCONTF_NONFOLDERS = 0x40,
    SHCONTF_INCLUDEHIDDEN = 0x80,
};

// Display name kinds (combinable as in the shell: INFOLDER | FORPARSING).
enum : quint32 {
    SHGDN_NORMAL = 0x0000,
    SHGDN_INFOLDER = 0x0001,
    SHGDN_FOREDITING = 0x1000,
    SHGDN_FORADDRESSBAR = 0x4000,
    SHGDN_FORPARSING = 0x8000,
};

// Column states.
enum : quint32 {
    SHCOLSTATE_TYPE_STR = 0x1,
    SHCOLSTATE_TYPE_INT = 0x2,
    SHCOLSTATE_TYPE_DATE = 0x3,
    SHCOLSTATE_ONBYDEFAULT = 0x10,
    SHCOLSTATE_SLOW = 0x20,
    SHCOLSTATE_HIDDEN = 0x100,
};

// A column's property key: format id as braced upper-case GUID text plus the
// property id.
struct SHCOLUMNID
{
    QString fmtid;
    int pid = 0;
    friend bool operator==(const SHCOLUMNID &, const SHCOLUMNID &) = default;
};

inline const QString FMTID_Storage = QStringLiteral("{B725F130-47EF-101A-A5F1-02608C9EEBAC}");
inline const QString FMTID_Owner = QStringLiteral("{9B174B34-40FF-11D2-A27E-00C04FC30871}");
inline const QString FMTID_Displaced = QStringLiteral("{9B174B33-40FF-11D2-A27E-00C04FC30871}");

enum : int {
    PID_STG_STORAGETYPE = 4,
    PID_STG_NAME = 10,
    PID_STG_SIZE = 12,
    PID_STG_ATTRIBUTES = 13,
    PID_STG_WRITETIME = 14,
    PID_STG_CREATETIME = 15,
    PID_STG_ACCESSTIME = 16,
    PID_OWNER = 4,
    PID_DISPLACED_FROM = 2,
    PID_DISPLACED_DATE = 3,
};

// Change event codes with the shell's values.
enum : quint32 {
    SHCNE_RENAMEITEM = 0x00000001,
    SHCNE_CREATE = 0x00000002,
    SHCNE_DELETE = 0x00000004,
    SHCNE_MKDIR = 0x00000008,
    SHCNE_RMDIR = 0x00000010,
    SHCNE_MEDIAINSERTED = 0x00000020,
    SHCNE_MEDIAREMOVED = 0x00000040,
    SHCNE_DRIVEREMOVED = 0x00000080,
    SHCNE_DRIVEADD = 0x00000100,
    SHCNE_ATTRIBUTES = 0x00000800,
    SHCNE_UPDATEDIR = 0x00001000,
    SHCNE_UPDATEITEM = 0x00002000,
    SHCNE_RENAMEFOLDER = 0x00020000,
    SHCNE_ALLEVENTS = 0x7FFFFFFF,
    SHCNE_INTERRUPT = 0x80000000,
};

// Special folder numbers that have a Linux counterpart.
enum : int {
    CSIDL_DESKTOP = 0,
    CSIDL_PERSONAL = 5,
    CSIDL_RECENT = 8,
    CSIDL_BITBUCKET = 10,
    CSIDL_MYMUSIC = 13,
    CSIDL_MYVIDEO = 14,
    CSIDL_DESKTOPDIRECTORY = 16,
    CSIDL_DRIVES = 17,
    CSIDL_NETWORK = 18,
    CSIDL_TEMPLATES = 21,
    CSIDL_APPDATA = 26,
    CSIDL_INTERNET_CACHE = 32,
    CSIDL_MYPICTURES = 39,
    CSIDL_PROFILE = 40,
};

// One column of a folder: its property key, Japanese title and default state.
struct SHCOLUMNINFO
{
    SHCOLUMNID key;
    QString title;
    quint32 state = 0;
};
