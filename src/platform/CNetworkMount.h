#pragma once

#include <QString>
#include <functional>

class QWidget;

// Network folders: connecting mounts a server address through GIO (asking
// for a password in a dialog of our own when the server wants one) and
// disconnecting unmounts a remote mount the user picks. Without GVfs the
// remote schemes are unavailable and both say so. Passwords live only as
// long as the mount operation needs them.
class CNetworkMount
{
public:
    // Asks for an address such as "smb://server/share" or "sftp://host/";
    // on success (or when already mounted) calls done with the address.
    static void Connect(QWidget *owner, std::function<void(const QString &uri)> done);
    static void Disconnect(QWidget *owner);
    // Is the scheme served (local GIO alone serves only "file")?
    static bool IsRemoteSchemeSupported(const QString &scheme);
};
