# The browser build: the same targets as the desktop build, over libraries built for the browser.
#
# scripts/web.sh configures this with emcmake, its library prefix on CMAKE_PREFIX_PATH and
# PKG_CONFIG_LIBDIR, and HF_WEB_FONT naming the font file the page carries.

set(HF_WEB_FONT "" CACHE FILEPATH "Font file the page carries (beside it as hillfire.ttf)")
set(HF_TESTS OFF CACHE BOOL "" FORCE)
set(HF_BENCH OFF CACHE BOOL "" FORCE)

# Every library is built into one program; C++ exceptions are caught as on the desktop (the
# settings parser and the command line rely on it).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Built for size: the download is most of a phone's wait. Measured against the default -O3 (the
# page test's figures): -Os with link-time optimisation makes the code a sixth smaller and a
# computer turn no slower. HF_WEB_OPTIMIZE="-O3" builds the other way to compare.
set(HF_WEB_OPTIMIZE "-Os;-flto" CACHE STRING "Optimisation flags of the browser build (compile and link)")
add_compile_options(${HF_WEB_OPTIMIZE})
add_link_options(${HF_WEB_OPTIMIZE})
# The toolchain's C++ library has no <coroutine> and no std::bit_cast yet; our headers sit in
# front of it.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/src/platform/web/compat)

# The static libraries' own CMake packages (they carry their dependencies, FreeType for the
# text), under the names the desktop build gives its pkg-config targets.
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
# SDL2_image reads and writes PNG with its built-in code here; its package file still asks for
# libpng, which it does not use.
add_library(PNG::PNG INTERFACE IMPORTED)
find_package(SDL2_image CONFIG REQUIRED)
foreach(pair "SDL2;SDL2::SDL2-static" "SDL2_TTF;SDL2_ttf::SDL2_ttf-static" "SDL2_IMAGE;SDL2_image::SDL2_image-static")
  list(GET pair 0 name)
  list(GET pair 1 lib)
  add_library(PkgConfig::${name} INTERFACE IMPORTED)
  target_link_libraries(PkgConfig::${name} INTERFACE ${lib})
endforeach()
# The game includes <SDL2/SDL.h> as well as <SDL.h>.
get_target_property(sdl_includes SDL2::SDL2-static INTERFACE_INCLUDE_DIRECTORIES)
foreach(dir ${sdl_includes})
  get_filename_component(parent ${dir} DIRECTORY)
  target_include_directories(PkgConfig::SDL2 INTERFACE ${parent})
endforeach()

# OpenAL comes with the toolchain, over Web Audio; there is no fontconfig (FontSource reads the
# font from the page's data file).
add_library(PkgConfig::OPENAL INTERFACE IMPORTED)
target_link_libraries(PkgConfig::OPENAL INTERFACE -lopenal)
add_library(PkgConfig::FONTCONFIG INTERFACE IMPORTED)
# libspng and its zlib, as scripts/web/deps.sh builds them (static, so zlib is named too).
find_path(HF_SPNG_INCLUDE spng.h REQUIRED)
find_library(HF_SPNG_LIB spng REQUIRED)
find_library(HF_ZLIB_LIB z REQUIRED)
add_library(PkgConfig::SPNG INTERFACE IMPORTED)
target_include_directories(PkgConfig::SPNG INTERFACE ${HF_SPNG_INCLUDE})
target_compile_definitions(PkgConfig::SPNG INTERFACE SPNG_STATIC)
target_link_libraries(PkgConfig::SPNG INTERFACE ${HF_SPNG_LIB} ${HF_ZLIB_LIB})

# Turns the program into a page: hillfire.html with its .js and .wasm, and the font hillfire.ttf.
function(hf_web_page target)
  if(NOT EXISTS "${HF_WEB_FONT}")
    message(FATAL_ERROR "HF_WEB_FONT must name the font file for the page")
  endif()
  # The font is a file of its own beside the page, fetched with the game's code (page_files.js).
  file(COPY_FILE ${HF_WEB_FONT} ${CMAKE_BINARY_DIR}/hillfire.ttf ONLY_IF_DIFFERENT)
  set(web ${CMAKE_SOURCE_DIR}/src/platform/web)
  set_target_properties(${target} PROPERTIES SUFFIX ".html")
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web
    -sMINIFY_HTML=0  # the packaged toolchain's HTML minifier step fails
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=134217728
    -sEXPORTED_RUNTIME_METHODS=ccall  # the page asks the game where a control is (HostPage)
    -lidbfs.js
    --shell-file ${web}/shell.html
    # Each --pre-js with its file as one option: CMake drops an option that repeats an earlier one.
    "SHELL:--pre-js ${web}/storage.js"
    "SHELL:--pre-js ${web}/language.js"
    "SHELL:--pre-js ${web}/page_files.js")  # the font: hillfire.ttf beside the page (scripts/web.sh)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${web}/shell.html ${web}/storage.js
               ${web}/language.js ${web}/page_files.js)
endfunction()

# A command-line tool of the browser build, run under node at build time: it reads and writes the
# machine's own files.
function(hf_web_tool target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  # Compiled at once from the file: this toolchain's asynchronous start uses fetch, which a newer
  # node has but cannot point at a file.
  target_link_options(${target} PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
                      -sWASM_ASYNC_COMPILATION=0)
endfunction()
