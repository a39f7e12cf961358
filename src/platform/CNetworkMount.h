#pragma once

#include "platform/GLibPtr.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class IMountAsker;
typedef struct _GMountOperation GMountOperation;

// Network folders through GIO: mounting a server address (the server's
// questions go to an IMountAsker) and unmounting a remote mount. Without GVfs
// the remote schemes are unavailable. Passwords live only as long as the
// mount operation needs them and are never saved.
class CNetworkMount
{
public:
    struct Result
    {
        enum Code { Done, Cancelled, Failed };
        Code code = Done;
        // The system's text of a failure.
        QString systemText;
    };
    struct Remote
    {
        QString name;
        QString rootUri;
    };
    using Finished = std::function<void(const Result &)>;

    // Is the scheme served (local GIO alone serves only "file")?
    static bool IsRemoteSchemeSupported(const QString &scheme);
    // Does opening uri need a mount first: a served remote scheme whose
    // location lies under none of the mounts the volume monitor knows?
    // Asks no server.
    static bool NeedsMount(const QString &uri);
    // Mounts the volume enclosing uri; an address already mounted counts as
    // done. done runs from the main loop; the asker is kept until then.
    static void Mount(const QString &uri, std::shared_ptr<IMountAsker> asker, Finished done);
    static QList<Remote> RemoteMounts();
    // Unmounts the remote mount whose root is rootUri.
    static void Unmount(const QString &rootUri, Finished done);

    // A mount operation whose questions go to asker (kept alive with it).
    static GObjectPtr<GMountOperation> NewOperation(std::shared_ptr<IMountAsker> asker);
    // The result of a finished GIO mount or unmount call.
    static Result ResultOf(bool ok, const GError *error);
};
