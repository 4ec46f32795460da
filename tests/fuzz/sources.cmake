# list(APPEND ...) not used; each target is added with clinic_add_fuzzer(name file.cpp)
