#pragma once

#include <utility>

typedef struct _GError GError;
typedef struct _GList GList;

// Owners for GLib's reference-counted and allocated values. The release calls
// live in the source file, so a class header can own a GLib object through a
// forward declaration and its users never include GLib.
namespace GLibRelease {
void UnrefObject(void *object);
void *RefObject(void *object);
void FreeError(GError *error);
void FreeChars(char *text);
void FreeObjectList(GList *list);

template<typename T>
void Unref(T *object)
{
    UnrefObject(object);
}
} // namespace GLibRelease

// Move-only ownership of one pointer, released with Free.
template<typename T, void (*Free)(T *)>
class GOwned
{
public:
    GOwned() = default;
    // Takes over the caller's reference (the "transfer full" of GLib's calls).
    explicit GOwned(T *value) noexcept : m_value(value) { }
    GOwned(GOwned &&other) noexcept : m_value(other.release()) { }
    GOwned &operator=(GOwned &&other) noexcept
    {
        reset(other.release());
        return *this;
    }
    GOwned(const GOwned &) = delete;
    GOwned &operator=(const GOwned &) = delete;
    ~GOwned() { reset(); }

    T *get() const noexcept { return m_value; }
    T *operator->() const noexcept { return m_value; }
    explicit operator bool() const noexcept { return m_value != nullptr; }
    T *release() noexcept { return std::exchange(m_value, nullptr); }
    void reset(T *value = nullptr) noexcept
    {
        if (T *old = std::exchange(m_value, value))
            Free(old);
    }
    // For calls that hand a new value back through a T** parameter; the
    // value held before is released first.
    T **out() noexcept
    {
        reset();
        return &m_value;
    }

private:
    T *m_value = nullptr;
};

template<typename T>
class GObjectPtr : public GOwned<T, &GLibRelease::Unref<T>>
{
public:
    using GOwned<T, &GLibRelease::Unref<T>>::GOwned;
    // Shares an object the caller only borrows ("transfer none").
    static GObjectPtr Ref(T *object)
    {
        return GObjectPtr(object ? static_cast<T *>(GLibRelease::RefObject(object)) : nullptr);
    }
};

using GErrorPtr = GOwned<GError, &GLibRelease::FreeError>;
using GCharPtr = GOwned<char, &GLibRelease::FreeChars>;
// A list that holds a reference on each of its objects (g_list_free_full with
// g_object_unref).
using GObjectListPtr = GOwned<GList, &GLibRelease::FreeObjectList>;
