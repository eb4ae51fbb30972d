# Read by cpack before it packs: SOURCE_DATE_EPOCH, which it gives every file and archive in the
# package as its time, is the time of the commit built, or of the changelog's last entry outside
# a git checkout. One given in the environment stays.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    execute_process(COMMAND git -C ${CPACK_STOP_SIGN_SOURCE_DIR} log -1 --format=%ct
                    OUTPUT_VARIABLE time OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(NOT time)
        execute_process(COMMAND dpkg-parsechangelog -l
                                ${CPACK_STOP_SIGN_SOURCE_DIR}/data/debian/changelog -STimestamp
                        OUTPUT_VARIABLE time OUTPUT_STRIP_TRAILING_WHITESPACE
                        COMMAND_ERROR_IS_FATAL ANY)
    endif()
    set(ENV{SOURCE_DATE_EPOCH} ${time})
endif()
