# The Windows build gives the same bytes from any folder, at any time and for
# any user, so a published Quillmarsh.exe can be checked against its commit
# (tools/check-reproducible.sh compares two builds).

# Paths the compiler writes (__FILE__, debug information) are relative to the
# source tree. GCC tries the map given last first: the build tree, which the
# presets put inside the source tree, before the source tree.
add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=>"
    "$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${PROJECT_BINARY_DIR}/=build/>")

# The linker stamps the PE header, and a DLL's export directory, with the time
# of the link; without the stamp the header's checksum is fixed too.
add_link_options(-Wl,--no-insert-timestamp)

# Static libraries without member dates, owners or modes, whatever the
# distribution's default for ar and ranlib is.
foreach(lang C CXX)
    set(CMAKE_${lang}_ARCHIVE_CREATE "<CMAKE_AR> qcD <TARGET> <LINK_FLAGS> <OBJECTS>")
    set(CMAKE_${lang}_ARCHIVE_APPEND "<CMAKE_AR> qD <TARGET> <LINK_FLAGS> <OBJECTS>")
    set(CMAKE_${lang}_ARCHIVE_FINISH "<CMAKE_RANLIB> -D <TARGET>")
endforeach()
