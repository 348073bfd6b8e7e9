# The layering: the operation libraries below, and the operations' tests
# (vandrel_test ... OPS), link no widgets and no screen library, and include
# no header of a screen library. Every other library of src/ counts as a
# screen library. Linking is checked here, when the build is configured;
# the includes (a screen header, a header of Qt's widget or printing modules)
# before each operation library is built, and by the test "lapisan_include"
# (cmake/cek_include.cmake).
set(VANDREL_OPS_LIBS
  vandrel_platform_inti
  vandrel_core
  vandrel_daftar_data
  vandrel_customers_data
  vandrel_billing_ops
  vandrel_payment_ops
  vandrel_import_ops
)
set(VANDREL_LARANGAN_QT Qt6::Widgets Qt6::PrintSupport Qt::Widgets Qt::PrintSupport)

set(VANDREL_LAYAR_LIBS)
foreach(dir IN LISTS VANDREL_SRC_DIRS)
  get_property(ts DIRECTORY src/${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t IN LISTS ts)
    get_target_property(jenis ${t} TYPE)
    if(jenis STREQUAL "STATIC_LIBRARY" AND NOT t IN_LIST VANDREL_OPS_LIBS)
      list(APPEND VANDREL_LAYAR_LIBS ${t})
    endif()
  endforeach()
endforeach()

# Every target that `target` links, directly or through others.
function(vandrel_tautan_semua target out)
  set(todo ${target})
  set(lihat)
  while(todo)
    list(POP_FRONT todo t)
    if(t IN_LIST lihat OR NOT TARGET ${t})
      continue()
    endif()
    list(APPEND lihat ${t})
    set(daftar)
    foreach(prop LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(isi ${t} ${prop})
      if(isi)
        list(APPEND daftar ${isi})
      endif()
    endforeach()
    foreach(d IN LISTS daftar)
      if(d MATCHES "^\\$<LINK_ONLY:([^>]+)>$")
        set(d ${CMAKE_MATCH_1})
      elseif(d MATCHES "\\$<")
        continue()
      endif()
      list(APPEND todo ${d})
    endforeach()
  endwhile()
  list(REMOVE_ITEM lihat ${target})
  set(${out} ${lihat} PARENT_SCOPE)
endfunction()

# The widget and screen libraries among what `target` links.
function(vandrel_tautan_layar target out)
  vandrel_tautan_semua(${target} semua)
  set(salah)
  foreach(t IN LISTS semua)
    if(t IN_LIST VANDREL_LARANGAN_QT OR t IN_LIST VANDREL_LAYAR_LIBS)
      list(APPEND salah ${t})
    endif()
  endforeach()
  set(${out} ${salah} PARENT_SCOPE)
endfunction()

get_property(VANDREL_OPS_TESTS GLOBAL PROPERTY VANDREL_OPS_TESTS)
foreach(t IN LISTS VANDREL_OPS_LIBS VANDREL_OPS_TESTS)
  if(NOT TARGET ${t})
    message(FATAL_ERROR "Layering: there is no target ${t}")
  endif()
  vandrel_tautan_layar(${t} salah)
  if(salah)
    message(FATAL_ERROR "Layering: ${t} is an operation library or an operations' test "
                        "but links ${salah}")
  endif()
endforeach()
# The walk itself must see what a screen library links.
vandrel_tautan_layar(vandrel_billing salah)
if(NOT "Qt6::Widgets" IN_LIST salah)
  message(FATAL_ERROR "Layering: the check no longer sees Qt6::Widgets under vandrel_billing")
endif()

# The files for the include check: the operations' sources and the screen
# libraries' headers, as absolute paths.
function(vandrel_sumber_absolut target out)
  get_target_property(sumber ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  set(hasil)
  foreach(s IN LISTS sumber)
    if(s MATCHES "\\$<")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH s BASE_DIRECTORY ${dir} NORMALIZE OUTPUT_VARIABLE a)
    list(APPEND hasil ${a})
  endforeach()
  set(${out} ${hasil} PARENT_SCOPE)
endfunction()

set(ops_sumber)
foreach(t IN LISTS VANDREL_OPS_LIBS VANDREL_OPS_TESTS)
  vandrel_sumber_absolut(${t} s)
  list(APPEND ops_sumber ${s})
endforeach()
set(layar_header)
foreach(t IN LISTS VANDREL_LAYAR_LIBS)
  vandrel_sumber_absolut(${t} s)
  list(FILTER s INCLUDE REGEX "\\.h$")
  list(APPEND layar_header ${s})
endforeach()
list(REMOVE_DUPLICATES ops_sumber)
list(FILTER ops_sumber INCLUDE REGEX "\\.(h|cpp)$")

set(VANDREL_CEK_INCLUDE ${CMAKE_CURRENT_LIST_DIR}/cek_include.cmake)
# Written only when the lists change, so an unchanged tree checks nothing again.
file(WRITE ${CMAKE_BINARY_DIR}/lapisan_daftar.cmake.baru
  "set(AKAR_SRC \"${PROJECT_SOURCE_DIR}/src\")\n"
  "set(LAYAR_HEADER \"${layar_header}\")\n"
  "set(OPS_SUMBER \"${ops_sumber}\")\n")
configure_file(${CMAKE_BINARY_DIR}/lapisan_daftar.cmake.baru ${CMAKE_BINARY_DIR}/lapisan_daftar.cmake COPYONLY)
# Before any operation library is built: a file that includes what it must
# not fails the build with the lines named.
set(lapisan_stempel ${CMAKE_BINARY_DIR}/lapisan_include.stempel)
add_custom_command(OUTPUT ${lapisan_stempel}
  COMMAND ${CMAKE_COMMAND} -DDAFTAR=${CMAKE_BINARY_DIR}/lapisan_daftar.cmake -P ${VANDREL_CEK_INCLUDE}
  COMMAND ${CMAKE_COMMAND} -E touch ${lapisan_stempel}
  DEPENDS ${ops_sumber} ${VANDREL_CEK_INCLUDE} ${CMAKE_BINARY_DIR}/lapisan_daftar.cmake
  COMMENT "Layering: the operations include no screen header"
  VERBATIM)
add_custom_target(vandrel_lapisan_include DEPENDS ${lapisan_stempel})
foreach(t IN LISTS VANDREL_OPS_LIBS VANDREL_OPS_TESTS)
  add_dependencies(${t} vandrel_lapisan_include)
endforeach()
add_test(NAME lapisan_include
  COMMAND ${CMAKE_COMMAND} -DDAFTAR=${CMAKE_BINARY_DIR}/lapisan_daftar.cmake -P ${VANDREL_CEK_INCLUDE})
# The check fails on a file that includes a screen header or a Qt widget header.
file(WRITE ${CMAKE_BINARY_DIR}/lapisan_contoh.cmake
  "set(AKAR_SRC \"${PROJECT_SOURCE_DIR}/src\")\n"
  "set(LAYAR_HEADER \"${layar_header}\")\n"
  "set(OPS_SUMBER \"${PROJECT_SOURCE_DIR}/tests/lapisan/contoh_salah.cpp\")\n")
add_test(NAME lapisan_include_menolak
  COMMAND ${CMAKE_COMMAND} -DDAFTAR=${CMAKE_BINARY_DIR}/lapisan_contoh.cmake -P ${VANDREL_CEK_INCLUDE})
set_tests_properties(lapisan_include_menolak PROPERTIES
  PASS_REGULAR_EXPRESSION
  "contoh_salah.cpp:3: masters/families/formdaftar.h.*contoh_salah.cpp:4: QtWidgets/QLabel.*contoh_salah.cpp:5: QtPrintSupport/qprinter.h")
