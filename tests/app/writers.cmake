# Every file the program writes goes through the shared writers of common/
# (writefile, writesharedfile, ReplacingFile, StreamFile, the log
# appender): they alone walk the links on the way and write where the walk
# looked. A window that opened a file for writing itself would write
# through links another user planted. This fails on any line outside
# common/ that does.
#   cmake -DSOURCE_DIR=<tree> -P writers.cmake

# One pattern a way of opening or changing a file. An in-memory device
# names its own class (QBuffer::WriteOnly) and is not matched.
set(patterns
    "QSaveFile"
    "QTemporaryFile"
    "(QIODevice|QFileDevice|QFile)::(WriteOnly|ReadWrite|Append|Truncate|NewOnly)"
    "(ofstream|[^i]fstream)"
    "(^|[^A-Za-z_.>])(fopen|freopen|fdopen|creat|truncate|ftruncate)[ ]*\\("
    "O_(WRONLY|RDWR|CREAT|TRUNC|APPEND)"
    "QFile::(copy|resize|link|rename)[ ]*\\("
    "setOutputFileName"
    "QImageWriter"
    "QPdfWriter[^(,]*\\([^&)]")

function(writes line out)
    set(hit "")
    string(REGEX REPLACE "^[ \t]*//.*" "" code "${line}")
    foreach(p IN LISTS patterns)
        if(code MATCHES "${p}")
            set(hit "${p}")
            break()
        endif()
    endforeach()
    set(${out} "${hit}" PARENT_SCOPE)
endfunction()

# The patterns themselves, on lines each must catch and lines none may.
set(caught
    "    QSaveFile f(path)"
    "    auto log = std::make_unique<QSaveFile>(logPath)"
    "    ok = file->open(QIODevice::WriteOnly | QIODevice::Truncate)"
    "    if (!f.open(QFile::Append))"
    "    QTemporaryFile scratch(name)"
    "    std::ofstream out(name)"
    "    std::fstream io(name)"
    "    FILE* f = fopen(name, \"w\")"
    "    ::truncate(name, 0)"
    "    const int fd = ::open(name, O_WRONLY | O_CREAT, 0666)"
    "    QFile::resize(path, 0)"
    "    printer.setOutputFileName(scratch.fileName())"
    "    QPdfWriter writer(path)")
set(passed
    "    // QSaveFile would follow a link by its text"
    "    pdf.open(QBuffer::WriteOnly)"
    "    QPdfWriter writer(&pdf)"
    "    if (!f.open(QIODevice::ReadOnly))"
    "    m_setting.save(settingsPath(), folder)"
    "    s.x.resize(n)"
    "    text.truncate(n)"
    "    std::ifstream in(name)")
foreach(line IN LISTS caught)
    writes("${line}" hit)
    if(hit STREQUAL "")
        message(FATAL_ERROR "The check misses a write: ${line}")
    endif()
endforeach()
foreach(line IN LISTS passed)
    writes("${line}" hit)
    if(NOT hit STREQUAL "")
        message(FATAL_ERROR "The check takes for a write (${hit}): ${line}")
    endif()
endforeach()

set(found "")
set(files 0)
foreach(dir app psu fixtures components sensors math displays utilities)
    file(GLOB_RECURSE sources "${SOURCE_DIR}/${dir}/*.cpp" "${SOURCE_DIR}/${dir}/*.h")
    foreach(src IN LISTS sources)
        math(EXPR files "${files} + 1")
        # Every line, blank ones too, so the numbers are the editor's; a
        # ";" would split a line of the list.
        file(READ "${src}" text)
        string(REPLACE ";" "," text "${text}")
        string(REPLACE "\n" ";" lines "${text}")
        set(n 0)
        foreach(line IN LISTS lines)
            math(EXPR n "${n} + 1")
            writes("${line}" hit)
            if(NOT hit STREQUAL "")
                file(RELATIVE_PATH rel "${SOURCE_DIR}" "${src}")
                string(APPEND found "\n  ${rel}:${n}: ${line}")
            endif()
        endforeach()
    endforeach()
endforeach()
if(files EQUAL 0)
    message(FATAL_ERROR "No sources found under ${SOURCE_DIR}")
endif()
if(NOT found STREQUAL "")
    message(FATAL_ERROR "Files opened for writing outside common/; write them through its shared writers:${found}")
endif()
message(STATUS "${files} sources write only through common/")
