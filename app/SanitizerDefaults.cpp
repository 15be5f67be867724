// Linked into the program and the GUI test programs of sanitizer builds only
// (slicer_sanitizer_defaults in CMakeLists.txt).
#include <dlfcn.h>

// OGRE's image codec frees with delete[] what its image library allocated with malloc: a
// mismatch inside system libraries that every saved frame would report.
// The runtime's __tls_get_addr hook now and then records garbage bounds for a loaded
// library's dynamic TLS and the leak check at exit crashes on them; without the hook
// those blocks stay reachable (and scanned) through glibc's own DTV. Options given in ASAN_OPTIONS still come on
// top of these.
extern "C" const char* __asan_default_options()
{
    return "alloc_dealloc_mismatch=0:intercept_tls_get_addr=0";
}

// Libraries stay loaded until the process ends. OGRE unloads its plug-ins and Mesa its
// driver before the leak check runs; memory their globals still pointed to would be
// reported as leaked, from frames nobody can name any more.
extern "C" int dlclose(void*)
{
    return 0;
}
