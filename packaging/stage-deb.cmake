# Run by CPack on the staged tree of the Debian package, before it is packed: Debian
# ships man pages and changelogs gzipped, and every package carries its copyright, which
# holds the licence text (so the installed LICENSE is not packed a second time).
set(stage "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/share")
if(NOT EXISTS "${stage}/man/man1/spellcheck.1")
  message(FATAL_ERROR "no man page staged under ${stage}")
endif()

# gzip -n: no name or time stamp inside, so the same input always packs the same bytes.
function(gzip_into source target)
  execute_process(COMMAND gzip -9nc "${source}" OUTPUT_FILE "${target}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip of ${source} failed")
  endif()
endfunction()

gzip_into("${stage}/man/man1/spellcheck.1" "${stage}/man/man1/spellcheck.1.gz")
file(REMOVE "${stage}/man/man1/spellcheck.1")
gzip_into("${CPACK_SPELLCHECK_PACKAGING_DIR}/changelog" "${stage}/doc/spellcheck/changelog.gz")
file(COPY "${CPACK_SPELLCHECK_PACKAGING_DIR}/copyright" DESTINATION "${stage}/doc/spellcheck")
file(REMOVE "${stage}/doc/spellcheck/LICENSE")
file(MAKE_DIRECTORY "${stage}/lintian/overrides")
file(COPY_FILE "${CPACK_SPELLCHECK_PACKAGING_DIR}/lintian-overrides"
     "${stage}/lintian/overrides/spellcheck")
