# What the Windows build (MinGW-w64, cmake/toolchain-mingw-w64.cmake) adds; nothing elsewhere.
#
# kw_static_runtime(<target>): links the GCC, C++ and winpthreads runtimes into a program that uses no Qt
# (the command-line tool, the core tests), so it runs from any folder with no DLL beside it. Programs that
# link Qt use the DLLs Qt itself was built against instead.
function(kw_static_runtime target)
  if(WIN32 AND MINGW)
    target_link_options(${target} PRIVATE -static)
  endif()
endfunction()

if(WIN32)
  # The host's rcc (Debian's) compresses with zstd, which the Qt built for Windows leaves out.
  set(CMAKE_AUTORCC_OPTIONS --no-zstd)
  # Unicode Windows API declarations, and nothing of the rarely used parts of windows.h.
  add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00)
endif()
