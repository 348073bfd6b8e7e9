vandrel_test(core_fungsi_tests OPS
  SOURCES test_fileteks.cpp test_format.cpp test_html.cpp test_regional.cpp test_sandi.cpp test_tanggal.cpp test_uang.cpp
  LIBS vandrel_core)
vandrel_test(core_excel_tests OPS SOURCES test_excel.cpp LIBS vandrel_core vandrel_bukubantu)
