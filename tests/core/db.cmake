vandrel_test(core_db_tests OPS
  SOURCES test_db_koneksi.cpp test_db_skema.cpp test_db_pengaturan.cpp test_db_hapus.cpp
          test_db_hak.cpp test_db_startup.cpp db_support.h locale_koma.h
  LIBS vandrel_core)
