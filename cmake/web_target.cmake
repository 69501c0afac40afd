# The page: index.html, index.js, index.wasm, index.worker.js and index.data
# (the content folder, packed, mounted at /content).
add_executable(velmora app/web_main.cpp)
set_target_properties(velmora PROPERTIES OUTPUT_NAME index SUFFIX ".html")
velmora_link_everything(velmora)
set(web_shell ${CMAKE_SOURCE_DIR}/tools/web/shell.html)
target_link_options(velmora PRIVATE
  "SHELL:--shell-file ${web_shell}"
  # (SHELL: keeps CMake from merging the repeated option.)
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
  # The playthrough plans, so that a page can play a level by itself (?bot=plan:/plans/Level1.json).
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/tests/playthrough@/plans"
  "SHELL:--exclude-file *.cpp"
  -lidbfs.js
  -sFORCE_FILESYSTEM=1
  -sPTHREAD_POOL_SIZE=12
  -sINITIAL_MEMORY=268435456
  -sALLOW_MEMORY_GROWTH=1
  -sMAXIMUM_MEMORY=1073741824
  -sEXIT_RUNTIME=0
  # Debian's emscripten cannot run its HTML minifier (and the page is small).
  -sMINIFY_HTML=0
  -sEXPORTED_RUNTIME_METHODS=[callMain,ccall,FS,IDBFS,UTF8ToString,stringToUTF8]
  -sENVIRONMENT=web,worker)
set_property(TARGET velmora APPEND PROPERTY LINK_DEPENDS ${web_shell})
# Content changes must repack the data file.
file(GLOB_RECURSE web_content CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/* ${CMAKE_SOURCE_DIR}/tests/playthrough/*.json)
set_property(TARGET velmora APPEND PROPERTY LINK_DEPENDS ${web_content})
