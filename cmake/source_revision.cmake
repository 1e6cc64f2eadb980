# Writes OUTPUT, a source defining the revision of the source tree SOURCE_DIR: the
# commit with "-dirty" when tracked files differ from it, "unknown" outside a git tree.
# The file is replaced only when the revision changes, so that nothing else rebuilds.
execute_process(COMMAND git -C ${SOURCE_DIR} describe --always --dirty --abbrev=12
                OUTPUT_VARIABLE revision OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE status ERROR_QUIET)
if(NOT status EQUAL 0 OR revision STREQUAL "")
  set(revision "unknown")
endif()
file(WRITE ${OUTPUT}.new "// Generated at build time by cmake/source_revision.cmake.\n"
     "#include \"app/version.h\"\n\n"
     "const char* const vinxSourceRevision = \"${revision}\";\n")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
