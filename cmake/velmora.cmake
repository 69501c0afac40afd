# One folder = one static library. Sources are globbed so that adding a file
# needs no edit here. Component types register themselves from static
# initialisers, so executables link their libraries whole (see below).
set(VELMORA_ALL_LIBS "" CACHE INTERNAL "")
set(VELMORA_WARNINGS -Wall -Wextra -Werror -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC 12 reports false -Wrestrict/-Wstringop-* on std::string at -O3 (GCC bug 105329).
  list(APPEND VELMORA_WARNINGS -Wno-restrict -Wno-stringop-overflow -Wno-stringop-overread)
endif()
if(EMSCRIPTEN)
  # Emscripten's clang 14 warns of fields kept for the scene format, and of the
  # std::experimental coroutines its libc++ offers (cmake/web/include/coroutine).
  list(APPEND VELMORA_WARNINGS -Wno-unused-private-field -Wno-deprecated-experimental-coroutine)
endif()

function(velmora_library name dir)
  cmake_parse_arguments(ARG "RECURSE;EXCLUDE_MAIN" "" "DEPS" ${ARGN})
  if(ARG_RECURSE)
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.c)
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.c)
  endif()
  if(ARG_EXCLUDE_MAIN)
    list(FILTER srcs EXCLUDE REGEX "/(web_)?main\\.cpp$")
  endif()
  # The browser driver's files need emscripten's headers.
  if(NOT EMSCRIPTEN)
    list(FILTER srcs EXCLUDE REGEX "/web_[^/]*\\.cpp$")
  endif()
  if(NOT srcs)
    set(stub ${CMAKE_BINARY_DIR}/stubs/${name}_stub.cpp)
    file(WRITE ${stub} "namespace { [[maybe_unused]] int velmora_stub_${name}; }\n")
    set(srcs ${stub})
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${VELMORA_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} velmora_third_party)
  set(ours "")
  foreach(d ${ARG_DEPS})
    if(d IN_LIST VELMORA_ALL_LIBS)
      list(APPEND ours ${d})
    endif()
  endforeach()
  set(VELMORA_DEPS_${name} ${ours} CACHE INTERNAL "")
  set(VELMORA_ALL_LIBS ${VELMORA_ALL_LIBS} ${name} CACHE INTERNAL "")
endfunction()

# The library and every library of ours below it.
function(velmora_closure out)
  set(result "")
  set(todo ${ARGN})
  while(todo)
    list(POP_FRONT todo lib)
    if(NOT lib IN_LIST result)
      list(APPEND result ${lib})
      list(APPEND todo ${VELMORA_DEPS_${lib}})
    endif()
  endwhile()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Links the named libraries of ours (default: all) and everything below them
# whole, so that self-registering component types are never dropped.
function(velmora_link_whole target)
  if(ARGN)
    velmora_closure(libs ${ARGN})
  else()
    set(libs ${VELMORA_ALL_LIBS})
  endif()
  set(files "")
  foreach(l ${libs})
    list(APPEND files "$<TARGET_FILE:${l}>")
  endforeach()
  add_dependencies(${target} ${libs})
  target_link_libraries(${target} PRIVATE -Wl,--whole-archive ${files} -Wl,--no-whole-archive ${libs}
    SQLite::SQLite3 PkgConfig::BULLET PkgConfig::EPOXY PkgConfig::OPENAL PkgConfig::SDL2 velmora_third_party)
  target_compile_options(${target} PRIVATE ${VELMORA_WARNINGS})
endfunction()
macro(velmora_link_everything target)
  velmora_link_whole(${target})
endmacro()

# One folder of game/ as its own library. DEPS name the game folders (or other
# libraries) directly below it; the folders it may include are those and
# everything they may include.
function(velmora_game_folder folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  set(libs "")
  set(allowed "")
  foreach(d ${ARG_DEPS})
    if(DEFINED VELMORA_GAME_ALLOWED_${d})
      list(APPEND libs game_${d})
      list(APPEND allowed ${d} ${VELMORA_GAME_ALLOWED_${d}})
    else()
      list(APPEND libs ${d})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES allowed)
  set(VELMORA_GAME_ALLOWED_${folder} ${allowed} CACHE INTERNAL "")
  velmora_library(game_${folder} game/${folder} DEPS ${libs})
  set(dir ${CMAKE_SOURCE_DIR}/game/${folder})
  file(GLOB checked CONFIGURE_DEPENDS ${dir}/*.h ${dir}/*.cpp)
  set(stamp ${CMAKE_BINARY_DIR}/include_checks/${folder}.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DDIR=${dir} "-DALLOWED=${allowed}" -DSTAMP=${stamp}
            -P ${CMAKE_SOURCE_DIR}/cmake/check_includes.cmake
    DEPENDS ${checked} ${CMAKE_SOURCE_DIR}/cmake/check_includes.cmake
    COMMENT "Checking the includes of game/${folder}" VERBATIM)
  add_custom_target(game_${folder}_includes DEPENDS ${stamp})
  add_dependencies(game_${folder} game_${folder}_includes)
endfunction()
