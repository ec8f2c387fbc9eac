# Box2D 2.4.1 compiled from Debian's source, for the desktop and the browser alike, with the game's
# portable math (its user settings header maps sinf, cosf and atan2f) and no fused multiply-add, so
# both step a battle to the same bits. scripts/box2d-source.sh fetches the source once (the
# README's set-up runs it); HF_BOX2D_SOURCE names another copy.

set(HF_BOX2D_SOURCE "" CACHE PATH "Box2D 2.4.1 source folder (empty: scripts/box2d-source.sh finds or fetches it)")
if(NOT HF_BOX2D_SOURCE)
  execute_process(COMMAND ${CMAKE_SOURCE_DIR}/scripts/box2d-source.sh
                  OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_VARIABLE why RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "Box2D's source is missing and could not be fetched:\n${why}"
                        "Run ./scripts/install-deps.sh as root, or set HF_BOX2D_SOURCE.")
  endif()
  set(HF_BOX2D_SOURCE "${found}" CACHE PATH "Box2D 2.4.1 source folder" FORCE)
endif()
if(NOT EXISTS "${HF_BOX2D_SOURCE}/src/CMakeLists.txt")
  message(FATAL_ERROR "HF_BOX2D_SOURCE='${HF_BOX2D_SOURCE}' holds no Box2D source")
endif()

set(BOX2D_BUILD_UNIT_TESTS OFF CACHE BOOL "" FORCE)
set(BOX2D_BUILD_TESTBED OFF CACHE BOOL "" FORCE)
set(BOX2D_BUILD_DOCS OFF CACHE BOOL "" FORCE)
set(BOX2D_USER_SETTINGS ON CACHE BOOL "" FORCE)
# Its library alone (no tests, no testbed), built only as the game needs it.
# SYSTEM: its headers are checked by neither the warnings nor the tidy checks, as when installed.
add_subdirectory(${HF_BOX2D_SOURCE} ${CMAKE_BINARY_DIR}/box2d EXCLUDE_FROM_ALL SYSTEM)
# Every file that includes Box2D's headers sees the same settings (b2Rot::Set is inline there).
target_compile_definitions(box2d PUBLIC B2_USER_SETTINGS)
target_include_directories(box2d PUBLIC $<BUILD_INTERFACE:${CMAKE_SOURCE_DIR}/src/platform/physics/box2d_settings>)
# (Only in this build: Box2D's install rules never run here.)
target_link_libraries(box2d PUBLIC $<BUILD_INTERFACE:hf_portable_math>)
# Its own warnings are not ours to fix (and the sanitizer build treats ours as errors).
target_compile_options(box2d PRIVATE -w)
add_library(box2d::box2d ALIAS box2d)
