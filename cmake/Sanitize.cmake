if(CLINIC_SANITIZE)
  # stb (third-party, header-only) shifts negative values in its encoders.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize=shift-base -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(CLINIC_FUZZ)
  # Coverage for every library the fuzz targets link; the targets add -fsanitize=fuzzer themselves.
  # Any sanitizer report ends the run, so a fuzz run with a finding fails.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=shift-base -fno-omit-frame-pointer
                      -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()
