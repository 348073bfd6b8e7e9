# Shared functions: a save's comparison of the file with the screen, files
# and the ini folder, Indonesian texts and amounts,
# HTML rows, number and date settings, password scrambling and hashing.
target_sources(vandrel_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/bandinglayar.cpp ${CMAKE_CURRENT_LIST_DIR}/bandinglayar.h
  ${CMAKE_CURRENT_LIST_DIR}/excel.cpp ${CMAKE_CURRENT_LIST_DIR}/excel.h
  ${CMAKE_CURRENT_LIST_DIR}/fileteks.cpp ${CMAKE_CURRENT_LIST_DIR}/fileteks.h
  ${CMAKE_CURRENT_LIST_DIR}/format.cpp ${CMAKE_CURRENT_LIST_DIR}/format.h
  ${CMAKE_CURRENT_LIST_DIR}/html.cpp ${CMAKE_CURRENT_LIST_DIR}/html.h
  ${CMAKE_CURRENT_LIST_DIR}/regional.cpp ${CMAKE_CURRENT_LIST_DIR}/regional.h
  ${CMAKE_CURRENT_LIST_DIR}/sandi.cpp ${CMAKE_CURRENT_LIST_DIR}/sandi.h
  ${CMAKE_CURRENT_LIST_DIR}/tanggal.cpp ${CMAKE_CURRENT_LIST_DIR}/tanggal.h
  ${CMAKE_CURRENT_LIST_DIR}/uang.cpp ${CMAKE_CURRENT_LIST_DIR}/uang.h
)
