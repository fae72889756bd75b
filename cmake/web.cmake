# The WebAssembly build (Emscripten): the libraries come from build/web-deps, made for the web by
# tools/web/build-deps.sh from Debian's source packages, under the same target names the desktop
# build gets from the system. The game runs headless here: no window and no audio device yet.
set(VORN_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps" CACHE PATH "libraries built for the web")
if(NOT EXISTS "${VORN_WEB_DEPS}/.done")
  message(FATAL_ERROR "the web build needs its libraries: run bash tools/web/build-deps.sh first")
endif()
set(VORN_WITH_DEVICES OFF)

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
set(THREADS_PREFER_PTHREAD_FLAG ON)
find_package(Threads REQUIRED)

# This Emscripten's C++ library has coroutines under std::experimental only.
include_directories(SYSTEM "${CMAKE_SOURCE_DIR}/cmake/web_compat")
add_compile_options(-fexceptions -pthread -Wno-deprecated-experimental-coroutine)
# Under Node the game reads and writes the machine's files directly (assets, scripts, saves).
add_link_options(-fexceptions -pthread -sALLOW_MEMORY_GROWTH=1 -sPTHREAD_POOL_SIZE=2 -sNODERAWFS=1
                 -sEXIT_RUNTIME=1 -sENVIRONMENT=node,worker -sTOTAL_STACK=1048576)
