/*
 * Tests the mount operation made by CNetworkMount::NewOperation without a real mount: the tests
 * emit GIO's "ask-password" and "ask-question" signals themselves and a fake asker answers from
 * preset fields. The answer comes back as the operation's "reply" signal, whose result is stored
 * on the operation, beside the user, domain, password and choice read from it. The reply handler
 * must be connected before a question is emitted. ResultOf, which turns a GIO outcome into a
 * result, is checked on its own with hand-made errors.
 */
#include "platform/CNetworkMount.h"
#include "platform/IMountAsker.h"

#include <QtTest>

#include <gio/gio.h>

class TestNetworkMount : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void passwordGoesToTheAsker();
    void cancelledPasswordAborts();
    void questionChoice_data();
    void questionChoice();
    void resultOf_data();
    void resultOf();
};

namespace {

// Answers from fields set by the test and records what it was asked.
class CFakeAsker : public IMountAsker
{
public:
    bool AskPassword(const PasswordQuestion &question, PasswordAnswer *answer) override
    {
        // Recorded before accept is looked at, so a refused question counts as asked too.
        asked.append(question);
        // On refusal the caller's answer stays untouched.
        if (accept)
            *answer = reply;
        return accept;
    }
    int AskQuestion(const QString &message, const QStringList &choices) override
    {
        questions.append(message);
        offered = choices;
        return choice;
    }

    bool accept = true;
    PasswordAnswer reply;
    int choice = -1;
    QList<PasswordQuestion> asked;
    QStringList questions;
    QStringList offered;
};

// The operation's reply to its last question (-1 before any).
int ReplyOf(GMountOperation *operation)
{
    // Object data that was never set reads as null, so results are stored one higher. HANDLED is
    // 0, stored as 1 and read back as 0; with nothing stored, 0 - 1 gives -1.
    return GPOINTER_TO_INT(g_object_get_data(G_OBJECT(operation), "test-reply")) - 1;
}

GObjectPtr<GMountOperation> Operation(std::shared_ptr<IMountAsker> asker)
{
    GObjectPtr<GMountOperation> operation = CNetworkMount::NewOperation(std::move(asker));
    // The lambda captures nothing, so the plus sign can turn it into the plain function pointer
    // that G_CALLBACK casts. The result lives on the operation itself and needs no user data.
    g_signal_connect(operation.get(), "reply",
        G_CALLBACK(+[](GMountOperation *op, GMountOperationResult result, gpointer) {
            g_object_set_data(G_OBJECT(op), "test-reply", GINT_TO_POINTER(int(result) + 1));
        }),
        nullptr);
    return operation;
}

void AskPassword(GMountOperation *operation, GAskPasswordFlags flags)
{
    // Handlers run before the emission returns, so the tests can compare the reply right after
    // this call.
    g_signal_emit_by_name(operation, "ask-password", "Password for share", "alice", "WORK", flags);
}

} // namespace

void TestNetworkMount::passwordGoesToTheAsker()
{
    auto asker = std::make_shared<CFakeAsker>();
    asker->reply.user = QStringLiteral("bob");
    asker->reply.domain = QStringLiteral("HOME");
    asker->reply.password = "s3cret";
    const GObjectPtr<GMountOperation> operation = Operation(asker);
    AskPassword(operation.get(),
        GAskPasswordFlags(G_ASK_PASSWORD_NEED_USERNAME | G_ASK_PASSWORD_NEED_PASSWORD));

    QCOMPARE(asker->asked.size(), 1);
    const IMountAsker::PasswordQuestion &q = asker->asked.first();
    QCOMPARE(q.message, QStringLiteral("Password for share"));
    QCOMPARE(q.defaultUser, QStringLiteral("alice"));
    QCOMPARE(q.defaultDomain, QStringLiteral("WORK"));
    // The two flags passed in must arrive as true and the two left out as false.
    QVERIFY(q.needUser && q.needPassword && !q.needDomain && !q.anonymousSupported);
    QCOMPARE(ReplyOf(operation.get()), int(G_MOUNT_OPERATION_HANDLED));
    // Bob and HOME differ from the suggested alice and WORK, so a default left in place would show
    // up here.
    QCOMPARE(g_mount_operation_get_username(operation.get()), "bob");
    QCOMPARE(g_mount_operation_get_domain(operation.get()), "HOME");
    QCOMPARE(g_mount_operation_get_password(operation.get()), "s3cret");
    QCOMPARE(g_mount_operation_get_password_save(operation.get()), G_PASSWORD_SAVE_NEVER);
}

void TestNetworkMount::cancelledPasswordAborts()
{
    auto asker = std::make_shared<CFakeAsker>();
    asker->accept = false;
    const GObjectPtr<GMountOperation> operation = Operation(asker);
    AskPassword(operation.get(), G_ASK_PASSWORD_NEED_PASSWORD);

    QCOMPARE(asker->asked.size(), 1);
    QCOMPARE(ReplyOf(operation.get()), int(G_MOUNT_OPERATION_ABORTED));
    QCOMPARE(g_mount_operation_get_password(operation.get()), nullptr);
    // GIO ends a mount whose question was aborted as "handled": a cancel, not a failure.
    GErrorPtr handled(g_error_new_literal(G_IO_ERROR, G_IO_ERROR_FAILED_HANDLED, "aborted"));
    QCOMPARE(int(CNetworkMount::ResultOf(false, handled.get()).code),
        int(CNetworkMount::Result::Cancelled));
}

void TestNetworkMount::questionChoice_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("reply");
    // Choices are indexes into an array of two: 0 and 1 are valid, 2 is one past the end and must
    // abort like -1.
    QTest::newRow("second") << 1 << int(G_MOUNT_OPERATION_HANDLED);
    QTest::newRow("cancel") << -1 << int(G_MOUNT_OPERATION_ABORTED);
    QTest::newRow("out of range") << 2 << int(G_MOUNT_OPERATION_ABORTED);
}

void TestNetworkMount::questionChoice()
{
    QFETCH(int, choice);
    QFETCH(int, reply);
    auto asker = std::make_shared<CFakeAsker>();
    asker->choice = choice;
    const GObjectPtr<GMountOperation> operation = Operation(asker);
    // The signal takes a null-terminated array; the closing nullptr is not a choice, as the
    // comparison with offered shows.
    const char *choices[] = {"Cancel", "Connect anyway", nullptr};
    g_signal_emit_by_name(operation.get(), "ask-question", "Unknown host key", choices);

    QCOMPARE(asker->questions, QStringList{QStringLiteral("Unknown host key")});
    QCOMPARE(
        asker->offered, (QStringList{QStringLiteral("Cancel"), QStringLiteral("Connect anyway")}));
    QCOMPARE(ReplyOf(operation.get()), reply);
    // The choice only has a meaning when the question was handled.
    if (reply == G_MOUNT_OPERATION_HANDLED)
        QCOMPARE(g_mount_operation_get_choice(operation.get()), choice);
}

void TestNetworkMount::resultOf_data()
{
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("mounted") << true << -1 << int(CNetworkMount::Result::Done) << QString();
    // GIO reports a share that is already mounted as an error, but the share is there, so it
    // counts as Done and carries no text.
    QTest::newRow("already mounted") << false << int(G_IO_ERROR_ALREADY_MOUNTED)
                                     << int(CNetworkMount::Result::Done) << QString();
    QTest::newRow("refused") << false << int(G_IO_ERROR_PERMISSION_DENIED)
                             << int(CNetworkMount::Result::Failed) << QStringLiteral("message");
}

void TestNetworkMount::resultOf()
{
    QFETCH(bool, ok);
    QFETCH(int, error);
    QFETCH(int, code);
    QFETCH(QString, text);
    // GIO's error codes start at 0, which leaves -1 free to mean that there is no error. The
    // GErrorPtr keeps ownership; ResultOf gets only the raw pointer.
    GErrorPtr gerror(error < 0 ? nullptr : g_error_new_literal(G_IO_ERROR, error, "message"));
    const CNetworkMount::Result result = CNetworkMount::ResultOf(ok, gerror.get());
    QCOMPARE(int(result.code), code);
    QCOMPARE(result.systemText, text);
}

QTEST_GUILESS_MAIN(TestNetworkMount)
#include "tst_networkmount.moc"
