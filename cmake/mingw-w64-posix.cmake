# Cross build for Windows x86-64 with the MinGW-w64 compilers of the posix
# thread model (GoogleTest needs std::mutex).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# %ls, %d and %.2f in wide formats mean what they mean on Linux.
add_compile_definitions(__USE_MINGW_ANSI_STDIO=1 UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00)
# A self-contained executable: no MinGW runtime DLLs beside it.
add_link_options(-static -static-libgcc -static-libstdc++)

# Windows programs of the build (tests, stand-ins) run under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tools/wine/run-in-wine.sh)

# Each program names the system libraries it links; none comes implicitly (the
# default list would put shell32, comdlg32 and ole32 on every link line).
set(CMAKE_C_STANDARD_LIBRARIES "-lkernel32" CACHE STRING "Libraries linked into every C program" FORCE)
set(CMAKE_CXX_STANDARD_LIBRARIES "-lkernel32" CACHE STRING "Libraries linked into every C++ program" FORCE)
