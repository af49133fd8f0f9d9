# PELMORA_SANITIZE=address builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer; PELMORA_SANITIZE=thread with ThreadSanitizer.
set(PELMORA_SANITIZE "" CACHE STRING "Sanitizers to build with: empty, address or thread")
set_property(CACHE PELMORA_SANITIZE PROPERTY STRINGS "" address thread)

if(PELMORA_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(PELMORA_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT PELMORA_SANITIZE STREQUAL "")
  message(FATAL_ERROR "PELMORA_SANITIZE must be empty, address or thread")
endif()
