/*
 * Checks when the GLib smart pointers take over, share and give up references, by reading real
 * reference counts and the slots that GLib functions fill in.
 */
#include "platform/GLibPtr.h"

#include <QtTest>

#include <gio/gio.h>

class TestGLibPtr : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void objectOwnership();
    void outReleasesHeldValue();
    void objectListDropsEveryReference();
};

namespace {
GObject *NewObject()
{
    return G_OBJECT(g_object_new(G_TYPE_OBJECT, nullptr));
}

guint RefCount(GObject *object)
{
    return g_atomic_int_get(&object->ref_count);
}
} // namespace

void TestGLibPtr::objectOwnership()
{
    GObject *object = NewObject();
    gpointer alive = object;
    // GLib sets alive to null when the object is destroyed, so the end of its life can be checked
    // without touching freed memory.
    g_object_add_weak_pointer(object, &alive);
    {
        GObjectPtr<GObject> owner(object);
        // The plain constructor takes over the reference that g_object_new returned, while Ref
        // adds one of its own, which makes two.
        GObjectPtr<GObject> shared = GObjectPtr<GObject>::Ref(object);
        QCOMPARE(RefCount(object), 2u);
        GObjectPtr<GObject> moved(std::move(owner));
        QVERIFY(!owner);
        QCOMPARE(RefCount(object), 2u);
        moved = std::move(shared); // drops moved's reference, takes shared's
        QCOMPARE(RefCount(object), 1u);
        GObject *taken = moved.release();
        QVERIFY(!moved);
        QCOMPARE(RefCount(object), 1u);
        // reset takes over the released reference without adding one, so the end of this block
        // drops the last reference and destroys the object.
        owner.reset(taken);
    }
    QVERIFY(!alive);
    QVERIFY(!GObjectPtr<GObject>::Ref(nullptr));
}

void TestGLibPtr::outReleasesHeldValue()
{
    // GLib asserts that an error out-parameter starts empty; a reused owner
    // must hand out a cleared slot (the first error is freed, not leaked).
    GErrorPtr error;
    g_set_error_literal(error.out(), G_IO_ERROR, G_IO_ERROR_FAILED, "first");
    GError **slot = error.out();
    QCOMPARE(*slot, nullptr);
    g_set_error_literal(slot, G_IO_ERROR, G_IO_ERROR_EXISTS, "second");
    QVERIFY(g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_EXISTS));

    GCharPtr text(g_strdup("held"));
    QVERIFY(g_file_get_contents("/nonexistent/kestrune", text.out(), nullptr, nullptr) == FALSE);
    // The failed call stores null for the contents, so the owner is empty; "held" was already
    // freed when out() handed out the slot.
    QVERIFY(!text);
}

void TestGLibPtr::objectListDropsEveryReference()
{
    GObject *a = NewObject();
    GObject *b = NewObject();
    {
        // The list owns its nodes and one added reference to each object. The test keeps its own
        // references, so the counts can still be read after the list is gone: 1 + 1 = 2 before, 1
        // after.
        GObjectListPtr list(
            g_list_append(g_list_append(nullptr, g_object_ref(a)), g_object_ref(b)));
        QCOMPARE(RefCount(a), 2u);
    }
    QCOMPARE(RefCount(a), 1u);
    QCOMPARE(RefCount(b), 1u);
    g_object_unref(a);
    g_object_unref(b);
}

QTEST_GUILESS_MAIN(TestGLibPtr)
#include "tst_glibptr.moc"
