// The resources are compiled in by CMake; this file gives the library a body.
