/*
 * Asks the dynamic linker for a symbol of the already running program.
 */
#include "CHostApi.h"

#include <dlfcn.h>

void *KrFindHostFunction(const char *name)
{
    void *self = ::dlopen(nullptr, RTLD_NOW);
    if (!self)
        return nullptr;
    void *symbol = ::dlsym(self, name);
    ::dlclose(self);
    return symbol;
}
