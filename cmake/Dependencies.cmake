# Libraries taken from Debian's packages (Tools/install-deps.sh installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
# The platform layer watches the X display connection SDL opened.
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
pkg_check_modules(TINYXML2 REQUIRED IMPORTED_TARGET tinyxml2)

# utf8-cpp is header-only; Debian installs it under /usr/include/utf8cpp.
find_path(UTFCPP_INCLUDE_DIR utf8.h PATH_SUFFIXES utf8cpp REQUIRED)
add_library(utfcpp INTERFACE)
target_include_directories(utfcpp SYSTEM INTERFACE ${UTFCPP_INCLUDE_DIR})

# Tests encode their own Ogg Vorbis clips.
pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)

# DevIL decodes BMP, GIF, JPEG, PNG and TGA pictures (Debian: libdevil-dev).
# pkg-config gives the hints; the header and the library are what count.
pkg_check_modules(PC_DEVIL QUIET IL)
find_path(DEVIL_INCLUDE_DIR IL/il.h HINTS ${PC_DEVIL_INCLUDE_DIRS} REQUIRED)
find_library(DEVIL_LIBRARY NAMES IL HINTS ${PC_DEVIL_LIBRARY_DIRS} REQUIRED)
add_library(devil INTERFACE)
target_include_directories(devil SYSTEM INTERFACE ${DEVIL_INCLUDE_DIR})
target_link_libraries(devil INTERFACE ${DEVIL_LIBRARY})

# The graphics device: OpenGL through libepoxy, HLSL through glslang (HLSL
# front end and SPIR-V back end, with the SPIRV-Tools optimiser) and
# SPIRV-Cross (SPIR-V to GLSL), all static libraries in Debian. glslang's own
# CMake package names the glslangValidator program of another package, so its
# libraries are taken by hand, as one group that the linker rescans; their
# headers need ENABLE_HLSL to show the HLSL options the libraries were built
# with.
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
find_package(SPIRV-Tools-opt CONFIG REQUIRED)
find_package(spirv_cross_core CONFIG REQUIRED)
find_package(spirv_cross_glsl CONFIG REQUIRED)
find_path(GLSLANG_INCLUDE_DIR glslang/Public/ShaderLang.h REQUIRED)
set(glslang_libraries)
foreach(name SPIRV glslang MachineIndependent GenericCodeGen OSDependent OGLCompiler
        glslang-default-resource-limits)
    find_library(GLSLANG_${name}_LIBRARY NAMES ${name} REQUIRED)
    list(APPEND glslang_libraries ${GLSLANG_${name}_LIBRARY})
endforeach()
list(JOIN glslang_libraries "," glslang_group)
add_library(hlsl_compiler INTERFACE)
target_include_directories(hlsl_compiler SYSTEM INTERFACE ${GLSLANG_INCLUDE_DIR})
target_link_libraries(hlsl_compiler INTERFACE "$<LINK_GROUP:RESCAN,${glslang_group}>"
    SPIRV-Tools-opt SPIRV-Tools spirv-cross-glsl spirv-cross-core Threads::Threads)
target_compile_definitions(hlsl_compiler INTERFACE ENABLE_HLSL)
