# Signing from the build (Authenticode, SHA-256, with osslsigncode):
#
#   KAVRO_SIGN_CERT           PEM certificate with its chain, or a PKCS#12
#                             file (.p12, .pfx) holding certificate and key
#   KAVRO_SIGN_KEY            PEM private key (empty with a PKCS#12 file)
#   KAVRO_SIGN_TIMESTAMP_URL  RFC 3161 time-stamping service (optional)
#   KAVRO_SIGN_CAFILE         CA certificates the signatures and their time
#                             stamps must verify against (optional; the
#                             system's by default)
#   KAVRO_SIGN_PASSWORD       environment variable, read at build time: the
#                             key's password, if it has one. Never a cache
#                             setting: the cache is a file anyone may read.
#
# With KAVRO_SIGN_CERT set, the product's executables are signed in a copy of
# the product folder before they are packed, and the setup program right
# after it is linked; each is verified, and the build stops if anything
# fails. Nothing changes the setup program after that, so its copy that an
# installation keeps as uninstall.exe carries the same signature.
set(KAVRO_SIGN_CERT "" CACHE FILEPATH "Code-signing certificate (PEM with chain) or PKCS#12 file; empty: unsigned")
set(KAVRO_SIGN_KEY "" CACHE FILEPATH "Private key of KAVRO_SIGN_CERT (PEM); empty with a PKCS#12 file")
set(KAVRO_SIGN_TIMESTAMP_URL "" CACHE STRING "RFC 3161 time-stamping service for the signatures (optional)")
set(KAVRO_SIGN_CAFILE "" CACHE FILEPATH "CA certificates the signatures must verify against (empty: the system's)")

set(KAVRO_SIGN_COMMAND "")
set(KAVRO_SIGN_INPUTS "")
if(KAVRO_SIGN_CERT OR KAVRO_SIGN_KEY)
  foreach(setting KAVRO_SIGN_CERT KAVRO_SIGN_KEY KAVRO_SIGN_CAFILE)
    if(${setting})
      get_filename_component(${setting} "${${setting}}" ABSOLUTE BASE_DIR "${CMAKE_BINARY_DIR}")
      if(NOT EXISTS "${${setting}}" OR IS_DIRECTORY "${${setting}}")
        message(FATAL_ERROR "${setting} names no file: '${${setting}}'")
      endif()
      list(APPEND KAVRO_SIGN_INPUTS "${${setting}}")
    endif()
  endforeach()
  if(NOT KAVRO_SIGN_CERT)
    message(FATAL_ERROR "KAVRO_SIGN_KEY is set but KAVRO_SIGN_CERT is not: set both to sign, or neither")
  endif()
  string(TOLOWER "${KAVRO_SIGN_CERT}" kavro_cert_lower)
  if(NOT kavro_cert_lower MATCHES "\\.(p12|pfx)$" AND NOT KAVRO_SIGN_KEY)
    message(FATAL_ERROR "KAVRO_SIGN_KEY is not set: KAVRO_SIGN_CERT '${KAVRO_SIGN_CERT}' is not a PKCS#12 "
                        "file (.p12, .pfx), so the key is needed beside it")
  endif()
  find_program(KAVRO_OSSLSIGNCODE osslsigncode)
  if(NOT KAVRO_OSSLSIGNCODE)
    message(FATAL_ERROR "KAVRO_SIGN_CERT is set but osslsigncode is not installed (tools/install-deps installs it)")
  endif()
  # tools/sign-exe with the settings in its environment (a list without
  # empty items, which a command line would drop); the password is not
  # among them, it comes from the build's own environment.
  set(KAVRO_SIGN_COMMAND ${CMAKE_COMMAND} -E env "KAVRO_SIGN_CERT=${KAVRO_SIGN_CERT}"
      "KAVRO_SIGN_KEY=${KAVRO_SIGN_KEY}" "KAVRO_SIGN_TIMESTAMP_URL=${KAVRO_SIGN_TIMESTAMP_URL}"
      "KAVRO_SIGN_CAFILE=${KAVRO_SIGN_CAFILE}" ${CMAKE_SOURCE_DIR}/tools/sign-exe)
  message(STATUS "Signed build: certificate ${KAVRO_SIGN_CERT}")
else()
  message(STATUS "Unsigned build: to sign the setup program and the product, set KAVRO_SIGN_CERT to a PKCS#12 "
                 "file (its password in the environment as KAVRO_SIGN_PASSWORD), or to a PEM certificate with "
                 "KAVRO_SIGN_KEY its key")
endif()
# The package step depends on this file: it is rewritten when the settings
# change, so that the product is packed again, signed or not.
set(KAVRO_SIGN_STAMP ${CMAKE_BINARY_DIR}/signing.txt)
file(CONFIGURE OUTPUT ${KAVRO_SIGN_STAMP} CONTENT "${KAVRO_SIGN_COMMAND}\n")

# kavro_sign_after_link(TARGET DESCRIPTION): signs and verifies TARGET's file
# as the last step of its link; a file that fails is deleted.
function(kavro_sign_after_link target description)
  if(KAVRO_SIGN_COMMAND)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${KAVRO_SIGN_COMMAND} --remove-on-failure "${description}" $<TARGET_FILE:${target}>
      COMMAND_EXPAND_LISTS VERBATIM)
  endif()
endfunction()
