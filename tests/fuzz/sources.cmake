# list(APPEND ...) not used; each target is added with clinic_add_fuzzer(name file.cpp)
clinic_add_fuzzer(fuzz_layout fuzz_layout.cpp)
clinic_add_fuzzer(fuzz_tmx fuzz_tmx.cpp)
