/*
 * Wraps dlopen and dlsym, turning a failure of either into a runtime_error that carries dlerror's
 * text.
 */
#include "engine/core/SharedLibrary.h"

#include <dlfcn.h>

#include <stdexcept>

namespace gs {

namespace {

std::string Reason() {
    const char* e = ::dlerror();
    return e ? e : "unknown reason";
}

}  // namespace

SharedLibrary::SharedLibrary(std::string soname) : mName(std::move(soname)) {
    mHandle = ::dlopen(mName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!mHandle) throw std::runtime_error("cannot load the library " + mName + ": " + Reason());
}

// Clears any older error first, so the reason given belongs to this lookup. A null address counts
// as missing.
void* SharedLibrary::Symbol(const char* name) const {
    ::dlerror();
    void* p = ::dlsym(mHandle, name);
    if (!p) throw std::runtime_error("the library " + mName + " has no function " + name + ": " + Reason());
    return p;
}

}  // namespace gs
