#pragma once
// A shared library opened when it is first needed rather than at start.
//
// The libraries behind downloads (libcurl and its TLS stack), archives,
// digests and sound pull in some fifty more, and a boot that makes no
// request, unpacks nothing and plays nothing would map every one of them
// (about a third of its resident size). The module that needs one keeps a
// table of the functions it calls, made once on first use:
//
//     #define GS_ZLIB_FUNCTIONS(X) X(z, libVersion) X(, crc32)
//     struct ZLib {
//         GS_ZLIB_FUNCTIONS(GS_LIBRARY_MEMBER)
//         ZLib() { SharedLibrary lib(GS_SONAME_Z); GS_ZLIB_FUNCTIONS(GS_LIBRARY_BIND) }
//     };
//     const ZLib& Z() { return Library<ZLib>(); }  // Z().crc32(...)
//
// Each entry is (prefix, name): the member is `name`, bound to the library's
// `prefix name` (a member may not bear the full name of a function that a
// header also defines as a macro). The prototypes are the library's own
// header's. The sonames come from the libraries the build found (the
// gs_lazy_library CMake function). A library or function that is missing
// throws a runtime_error naming it; the table then stays unmade, and the next
// use tries again.
#include <string>

namespace gs {

class SharedLibrary {
public:
    // Opens the library and everything it needs, now (RTLD_NOW), so that a
    // missing dependency shows here and not at some later call.
    explicit SharedLibrary(std::string soname);
    // The library stays mapped for the rest of the process: the functions
    // bound from it live in tables that are used until the very end.
    ~SharedLibrary() = default;
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    const std::string& Name() const { return mName; }
    // The address of the named function or object.
    void* Symbol(const char* name) const;

    template <class T>
    void Bind(T*& target, const char* name) const {
        target = reinterpret_cast<T*>(Symbol(name));
    }

private:
    std::string mName;
    void* mHandle = nullptr;
};

// The table T, made at the first call (from any thread) and kept. When its
// making throws, the next call tries again.
template <class T>
const T& Library() {
    static const T table;
    return table;
}

}  // namespace gs

#define GS_LIBRARY_MEMBER(prefix, name) decltype(&::prefix##name) name = nullptr;
#define GS_LIBRARY_BIND(prefix, name) lib.Bind(name, #prefix #name);
