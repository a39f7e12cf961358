/*
 * Thin forwards to GLib, one for each kind of owned value: objects drop one reference, errors and
 * strings are freed outright.
 */
#include "GLibPtr.h"

#include <glib-object.h>

void GLibRelease::UnrefObject(void *object)
{
    g_object_unref(object);
}

void *GLibRelease::RefObject(void *object)
{
    return g_object_ref(object);
}

void GLibRelease::FreeError(GError *error)
{
    g_error_free(error);
}

void GLibRelease::FreeChars(char *text)
{
    g_free(text);
}

void GLibRelease::FreeObjectList(GList *list)
{
    g_list_free_full(list, g_object_unref);
}
