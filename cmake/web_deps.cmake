# The browser build: the same targets as the desktop's, backed by the
# libraries tools/web/build_deps.sh built into VELMORA_WEB_PREFIX, the
# header-only ones linked there from the system, emscripten's own OpenAL,
# and WebGL 2 behind a stand-in for libepoxy's header.
set(VELMORA_WEB_PREFIX "${CMAKE_BINARY_DIR}/deps/prefix" CACHE PATH "Where the web libraries are installed")
set(web_inc ${VELMORA_WEB_PREFIX}/include)
set(web_lib ${VELMORA_WEB_PREFIX}/lib)
foreach(f SDL2/SDL.h bullet/btBulletDynamicsCommon.h sqlite3.h nlohmann/json.hpp glm/glm.hpp stb/stb_image.h)
  if(NOT EXISTS ${web_inc}/${f})
    message(FATAL_ERROR "${web_inc}/${f} is missing: run tools/setup.sh web")
  endif()
endforeach()

# Threads everywhere: the loaders and SDKs keep their worker threads. The
# game catches exceptions (bad content), which WebAssembly does natively.
add_compile_options(-pthread -fwasm-exceptions)
# What the toolchain's libraries lack (see the header).
add_compile_options("SHELL:-include ${CMAKE_SOURCE_DIR}/cmake/web/include/velmora_web_compat.h")
add_link_options(-pthread -fwasm-exceptions)

add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 SYSTEM INTERFACE ${web_inc}/SDL2)
target_link_libraries(PkgConfig::SDL2 INTERFACE ${web_lib}/libSDL2.a)
add_library(PkgConfig::BULLET INTERFACE IMPORTED)
target_include_directories(PkgConfig::BULLET SYSTEM INTERFACE ${web_inc}/bullet)
target_link_libraries(PkgConfig::BULLET INTERFACE ${web_lib}/libBulletSoftBody.a ${web_lib}/libBulletDynamics.a
                      ${web_lib}/libBulletCollision.a ${web_lib}/libLinearMath.a)
add_library(PkgConfig::EPOXY INTERFACE IMPORTED)
target_include_directories(PkgConfig::EPOXY SYSTEM INTERFACE ${CMAKE_SOURCE_DIR}/cmake/web/include)
target_link_options(PkgConfig::EPOXY INTERFACE -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2)
add_library(PkgConfig::OPENAL INTERFACE IMPORTED)
target_link_libraries(PkgConfig::OPENAL INTERFACE -lopenal)
add_library(SQLite::SQLite3 INTERFACE IMPORTED)
target_include_directories(SQLite::SQLite3 SYSTEM INTERFACE ${web_inc})
target_link_libraries(SQLite::SQLite3 INTERFACE ${web_lib}/libsqlite3.a)

add_library(velmora_third_party INTERFACE)
target_include_directories(velmora_third_party SYSTEM INTERFACE ${CMAKE_SOURCE_DIR}/cmake/web/include ${web_inc} ${web_inc}/stb)
target_compile_definitions(velmora_third_party INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)
