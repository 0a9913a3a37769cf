// The one translation unit of a library that exists to own a precompiled
// header (cmake/QtPrecompiled.cmake); it has no code of its own.
