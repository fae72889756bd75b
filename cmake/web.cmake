# The WebAssembly build (Emscripten): the libraries come from build/web-deps, made for the web by
# tools/web/build-deps.sh from Debian's source packages, under the same target names the desktop
# build gets from the system. Two builds: the `web` preset runs headless under Node (no window,
# no audio device) for the end-to-end tests; the `web-page` preset (VORN_WEB_PAGE) is the page a
# browser plays, with SDL2's WebGL 2 window, Web Audio sound and saves on IndexedDB.
option(VORN_WEB_PAGE "Build the browser page instead of the headless Node program" OFF)
set(VORN_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps" CACHE PATH "libraries built for the web")
if(NOT EXISTS "${VORN_WEB_DEPS}/.done")
  message(FATAL_ERROR "the web build needs its libraries: run bash tools/web/build-deps.sh first")
endif()
if(VORN_WEB_PAGE AND NOT EXISTS "${VORN_WEB_DEPS}/.sdl-done")
  message(FATAL_ERROR "the web page needs SDL2 for the web: run bash tools/web/build-deps.sh first")
endif()
set(VORN_WITH_DEVICES ${VORN_WEB_PAGE})

add_library(SQLite::SQLite3 STATIC IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES IMPORTED_LOCATION "${VORN_WEB_DEPS}/lib/libsqlite3.a"
                      INTERFACE_INCLUDE_DIRECTORIES "${VORN_WEB_DEPS}/include")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
                      INTERFACE_INCLUDE_DIRECTORIES "${VORN_WEB_DEPS}/include")
add_library(PkgConfig::STB STATIC IMPORTED)
set_target_properties(PkgConfig::STB PROPERTIES IMPORTED_LOCATION "${VORN_WEB_DEPS}/lib/libstb.a"
                      INTERFACE_INCLUDE_DIRECTORIES "${VORN_WEB_DEPS}/include/stb")
add_library(TinyGLTF::TinyGLTF STATIC IMPORTED)
set_target_properties(TinyGLTF::TinyGLTF PROPERTIES IMPORTED_LOCATION "${VORN_WEB_DEPS}/lib/libtinygltf.a"
                      INTERFACE_INCLUDE_DIRECTORIES "${VORN_WEB_DEPS}/include/tinygltf")
set(BULLET_INCLUDE_DIRS "${VORN_WEB_DEPS}/include/bullet")
set(BULLET_LIBRARIES "${VORN_WEB_DEPS}/lib/libBulletDynamics.a"
                     "${VORN_WEB_DEPS}/lib/libBulletCollision.a" "${VORN_WEB_DEPS}/lib/libLinearMath.a")
# No threads on the web: the ad network's callbacks run on the frame loop there, so the page needs
# no shared memory and runs from any static host.
find_package(Threads REQUIRED)

# This Emscripten's C++ library has coroutines under std::experimental only.
include_directories(SYSTEM "${CMAKE_SOURCE_DIR}/cmake/web_compat")
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1 -sTOTAL_STACK=1048576)
if(NOT VORN_WEB_PAGE)
  # Under Node the game reads and writes the machine's files directly (assets, scripts, saves).
  add_link_options(-sNODERAWFS=1 -sEXIT_RUNTIME=1 -sENVIRONMENT=node,worker)
  return()
endif()

# The page: SDL2 and friends as the desktop build finds them (their CMake packages, installed in
# build/web-deps), and WebGL 2 through the ES 3.0 headers where the desktop has libepoxy.
list(APPEND CMAKE_FIND_ROOT_PATH "${VORN_WEB_DEPS}")
list(APPEND CMAKE_PREFIX_PATH "${VORN_WEB_DEPS}")
# SDL2_image reads and writes PNG with its own stb and miniz code, yet its CMake package asks for
# libpng all the same: an empty stand-in answers it.
add_library(PNG::PNG INTERFACE IMPORTED)
# Built static, the SDL2 libraries' packages name their targets "-static"; the desktop's names
# stand for them. Emscripten's own SDL2 package (its download-only port) must not be found.
set(SDL2_DIR "${VORN_WEB_DEPS}/lib/cmake/SDL2" CACHE PATH "SDL2 built for the web" FORCE)
find_package(SDL2 REQUIRED)
foreach(lib SDL2_ttf SDL2_mixer SDL2_image)
  find_package(${lib} REQUIRED)
  add_library(${lib}::${lib} INTERFACE IMPORTED)
  set_target_properties(${lib}::${lib} PROPERTIES INTERFACE_LINK_LIBRARIES ${lib}::${lib}-static)
endforeach()
add_library(PkgConfig::EPOXY INTERFACE IMPORTED)
set_target_properties(PkgConfig::EPOXY PROPERTIES
                      INTERFACE_INCLUDE_DIRECTORIES "${CMAKE_SOURCE_DIR}/cmake/web_gl")
set(CMAKE_EXECUTABLE_SUFFIX ".html")
# The frame loop stays the desktop's: each frame hands the browser its turn (a wait for the next
# animation frame) through Asyncify, confined to the few functions on the stack at that wait (the
# rest of the program is left as it is, which keeps the code small and fast). Assets and the font
# are packed into a preloaded data file; saves live on IndexedDB (IDBFS) and are written back
# after each change. This Emscripten's page minifier fails (MINIFY_HTML off).
set(VORN_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
add_link_options(-sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sASYNCIFY=1
                 "-sASYNCIFY_IMPORTS=['vorn_web_next_frame']" -sASYNCIFY_STACK_SIZE=65536
                 "-sASYNCIFY_ONLY=@${CMAKE_SOURCE_DIR}/cmake/web_asyncify_only.json"
                 "SHELL:--js-library ${CMAKE_SOURCE_DIR}/cmake/web_no_sleep.js"
                 -sENVIRONMENT=web -sEXIT_RUNTIME=0 -lidbfs.js
                 -sMINIFY_HTML=0
                 # SDL2's Web Audio code calls these library functions by name (listed in a
                 # file: CMake would double their dollar signs).
                 "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/cmake/web_library_funcs.json"
                 "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','callMain']"
                 "SHELL:--preload-file ${CMAKE_BINARY_DIR}/page-assets@/assets"
                 "SHELL:--preload-file ${VORN_WEB_FONT}@${VORN_WEB_FONT}"
                 "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/web/shell.html")
# The page is remade when its shell or the packed assets change (the game target comes later).
file(GLOB_RECURSE VORN_WEB_ASSETS CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
cmake_language(DEFER CALL set_property TARGET vorn-offroad APPEND PROPERTY LINK_DEPENDS
               "${CMAKE_SOURCE_DIR}/web/shell.html" "${CMAKE_SOURCE_DIR}/cmake/web_no_sleep.js"
  "${CMAKE_SOURCE_DIR}/cmake/web_asyncify_only.json" ${VORN_WEB_ASSETS})
# The page's copy of the assets (tools/web/stage_assets.py: the sounds as Ogg Vorbis), brought up
# to date before each link.
add_custom_target(vorn_web_assets VERBATIM
                  COMMAND python3 "${CMAKE_SOURCE_DIR}/tools/web/stage_assets.py"
                          "${CMAKE_SOURCE_DIR}/assets" "${CMAKE_BINARY_DIR}/page-assets")
cmake_language(DEFER CALL add_dependencies vorn-offroad vorn_web_assets)
# After each link: the manifest, service worker and icons beside the page, the sizes for its
# progress bar, the files gzipped for the server, and the download size printed.
function(vorn_pack_web_page)
  add_custom_command(TARGET vorn-offroad POST_BUILD VERBATIM
                     COMMAND python3 "${CMAKE_SOURCE_DIR}/tools/web/pack_page.py" "${CMAKE_SOURCE_DIR}"
                             "$<TARGET_FILE_DIR:vorn-offroad>")
  set_property(TARGET vorn-offroad APPEND PROPERTY LINK_DEPENDS
               "${CMAKE_SOURCE_DIR}/web/service-worker.js" "${CMAKE_SOURCE_DIR}/web/manifest.webmanifest")
endfunction()
cmake_language(DEFER CALL vorn_pack_web_page)
