# Rules that turn the repo's readable sources into the program folder's data files.
# Every generated file lands in MINGTU_DATA_DIR under its path in the program folder;
# install copies that folder whole. Each function appends its output to the list OUTVAR.

set(MINGTU_DATA_DIR ${CMAKE_BINARY_DIR}/programdata)

# An SVG exported as PNG, JPEG or BMP (by DEST's extension), optionally at SIZE w h.
function(mingtu_svg outvar src dest)
  cmake_parse_arguments(A "" "" "SIZE" ${ARGN})
  set(out ${MINGTU_DATA_DIR}/${dest})
  add_custom_command(OUTPUT ${out}
    COMMAND mingtu-mkdata svg ${src} ${out} ${A_SIZE}
    DEPENDS mingtu-mkdata ${src} VERBATIM)
  set(${outvar} ${${outvar}} ${out} PARENT_SCOPE)
endfunction()

# A UTF-8 text kept in the repo, shipped as GBK with CR LF line ends.
function(mingtu_gbk outvar src dest)
  set(out ${MINGTU_DATA_DIR}/${dest})
  add_custom_command(OUTPUT ${out}
    COMMAND mingtu-mkdata gbk ${src} ${out}
    DEPENDS mingtu-mkdata ${src} VERBATIM)
  set(${outvar} ${${outvar}} ${out} PARENT_SCOPE)
endfunction()

# A file shipped as it is (pages, sounds).
function(mingtu_copy outvar src dest)
  set(out ${MINGTU_DATA_DIR}/${dest})
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E copy ${src} ${out}
    DEPENDS ${src} VERBATIM)
  set(${outvar} ${${outvar}} ${out} PARENT_SCOPE)
endfunction()
