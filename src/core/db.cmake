# Global state, the connection, the schema, settings rows, deletion, rights
# and the start-up sequence.
target_sources(vandrel_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/global.cpp ${CMAKE_CURRENT_LIST_DIR}/global.h
  ${CMAKE_CURRENT_LIST_DIR}/koneksi.cpp ${CMAKE_CURRENT_LIST_DIR}/koneksi.h
  ${CMAKE_CURRENT_LIST_DIR}/skema.cpp ${CMAKE_CURRENT_LIST_DIR}/skema.h
  ${CMAKE_CURRENT_LIST_DIR}/pengaturan.cpp ${CMAKE_CURRENT_LIST_DIR}/pengaturan.h
  ${CMAKE_CURRENT_LIST_DIR}/hapusdata.cpp ${CMAKE_CURRENT_LIST_DIR}/hapusdata.h
  ${CMAKE_CURRENT_LIST_DIR}/hakuser.cpp ${CMAKE_CURRENT_LIST_DIR}/hakuser.h
  ${CMAKE_CURRENT_LIST_DIR}/startup.cpp ${CMAKE_CURRENT_LIST_DIR}/startup.h
)
