# Every file the program writes, renames or removes goes through the shared
# writers of common/ (writefile, writesharedfile, ReplacingFile, StreamFile,
# the log appender): they alone walk the links on the way and write where
# the walk looked. A window that wrote, renamed or removed a file itself
# would do it through links another user planted. This fails on any line
# outside common/ that does, and on any of the program's own libraries
# outside common/ that refers to a function that does: a member call such as
# an image's save, or a QFile object's remove, cannot be told by its text.
#   cmake -DSOURCE_DIR=<tree> -DNM=<nm> -DCOMMON=<common's library>
#         -DLIBRARIES=<library|object|...> -P writers.cmake

# One pattern a way of opening, changing, renaming or removing a file. An
# in-memory device names its own class (QBuffer::WriteOnly) and is not
# matched. A remove( taking one argument is the C library's, with commas
# the algorithm's; a member call (text.remove(0, 1)) is left to the
# libraries' check below.
set(patterns
    "QSaveFile"
    "QTemporaryFile"
    "QLockFile"
    "QSettings"
    "QTextDocumentWriter"
    "(QIODevice|QIODeviceBase|QFileDevice|QFile)(::OpenModeFlag)?::(WriteOnly|ReadWrite|Append|Truncate|NewOnly)"
    "(ofstream|[^i]fstream)"
    "(^|[^A-Za-z_.>])(fopen|freopen|fdopen|creat|truncate|ftruncate)[ ]*\\("
    "O_(WRONLY|RDWR|CREAT|TRUNC|APPEND)"
    "QFile::(copy|resize|link|rename|remove|moveToTrash)[ ]*\\("
    "removeRecursively"
    "(^|[^A-Za-z0-9_.>])(rename|renameat|renameat2|unlink|unlinkat)[ ]*\\("
    "(^|[^A-Za-z0-9_.>])remove[ ]*\\([^,]*\\)[ ]*($|[;)=!<>&|?])"
    "(^|[^A-Za-z0-9_])::(link|linkat|symlink|symlinkat)[ ]*\\("
    "(filesystem|fs)::(copy|copy_file|copy_symlink|create_hard_link|create_symlink|create_directory_symlink|rename|remove|remove_all|resize_file)[ ]*\\("
    "(^|[^A-Za-z0-9_.>])(copy_file|copy_symlink|create_hard_link|create_symlink|create_directory_symlink|remove_all|resize_file)[ ]*\\("
    "setOutputFileName"
    "QImageWriter"
    "QPdfWriter[^(,{]*[({][^&)}]")

# The first pattern of the list named `list` that `text` matches, or "".
function(first_match list text out)
    set(hit "")
    foreach(p IN LISTS ${list})
        if(text MATCHES "${p}")
            set(hit "${p}")
            break()
        endif()
    endforeach()
    set(${out} "${hit}" PARENT_SCOPE)
endfunction()

function(writes line out)
    string(REGEX REPLACE "^[ \t]*//.*" "" code "${line}")
    first_match(patterns "${code}" hit)
    set(${out} "${hit}" PARENT_SCOPE)
endfunction()

# A check's patterns must catch each sample of the first list named and
# none of the second.
function(check_samples check what must_catch must_pass)
    foreach(sample IN LISTS ${must_catch})
        cmake_language(CALL ${check} "${sample}" hit)
        if(hit STREQUAL "")
            message(FATAL_ERROR "The check misses ${what}: ${sample}")
        endif()
    endforeach()
    foreach(sample IN LISTS ${must_pass})
        cmake_language(CALL ${check} "${sample}" hit)
        if(NOT hit STREQUAL "")
            message(FATAL_ERROR "The check takes for ${what} (${hit}): ${sample}")
        endif()
    endforeach()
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
    "    QPdfWriter writer(path)"
    "    if (!f.open(QIODeviceBase::WriteOnly))"
    "    f.open(QIODeviceBase::OpenModeFlag::Append)"
    "    QSettings s(path, QSettings::IniFormat)"
    "    QTextDocumentWriter writer(path)"
    "    std::filesystem::copy_file(a, b)"
    "    fs::rename(a, b)"
    "    remove_all(dir)"
    "    QPdfWriter writer{path}"
    "    auto pdf = std::make_unique<QPdfWriter>(path)"
    "    QLockFile lock(path)"
    "    QFile::remove(path)"
    "    ::rename(a, b)"
    "    std::rename(a, b)"
    "    ::unlink(name)"
    "    if (std::remove(name.c_str()) != 0)"
    "    ::symlink(target, name)"
    "    QDir(d).removeRecursively()")
set(passed
    "    // QSaveFile would follow a link by its text"
    "    pdf.open(QBuffer::WriteOnly)"
    "    QPdfWriter writer(&pdf)"
    "    if (!f.open(QIODevice::ReadOnly))"
    "    m_setting.save(settingsPath(), folder)"
    "    s.x.resize(n)"
    "    text.truncate(n)"
    "    std::ifstream in(name)"
    "    QPdfWriter writer{&pdf}"
    "    s.remove(0, 1)"
    "    m_pending.remove(o.dest)"
    "    const auto end = std::remove(v.begin(), v.end(), x)"
    "    v.erase(std::remove_if(v.begin(), v.end(), odd), v.end())"
    "    link(*this, [] { return port(); })"
    "    renamed(name)")
check_samples(writes "a write" caught passed)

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

# The libraries: a reference to a function that writes, renames or removes
# a file, by the names nm gives them.
set(symbols
    "Q(Image|Pixmap|Picture)::save\\("
    "QImageWriter::"
    "QTextDocumentWriter::"
    "Q(SaveFile|TemporaryFile|LockFile|Settings)::"
    "QPdfWriter::QPdfWriter\\(QString"
    "QPrinter::setOutputFileName\\("
    "Q(File|FileDevice)::(copy|link|rename|remove|moveToTrash|resize)\\("
    "QDir::(remove|rename|removeRecursively)\\("
    "std::(basic_ofstream|basic_fstream)<"
    "std::filesystem::(copy|copy_file|copy_symlink|create_hard_link|create_symlink|create_directory_symlink|rename|remove|remove_all|resize_file)\\("
    "^(fopen|fopen64|freopen|fdopen|creat|creat64|truncate|truncate64|ftruncate|ftruncate64|rename|renameat|renameat2|unlink|unlinkat|remove|link|linkat|symlink|symlinkat)(@.*)?$")

function(writes_symbol name out)
    first_match(symbols "${name}" hit)
    set(${out} "${hit}" PARENT_SCOPE)
endfunction()

set(caught_symbols
    "QImage::save(QString const&, char const*, int) const"
    "QPixmap::save(QIODevice*, char const*, int) const"
    "QImageWriter::write(QImage const&)"
    "QFile::remove()"
    "QFile::remove(QString const&)"
    "QFileDevice::resize(long long)"
    "QDir::removeRecursively()"
    "QSettings::setValue(QAnyStringView, QVariant const&)"
    "QLockFile::QLockFile(QString const&)"
    "QPdfWriter::QPdfWriter(QString const&)"
    "std::basic_ofstream<char, std::char_traits<char> >::basic_ofstream(char const*, std::_Ios_Openmode)"
    "std::filesystem::copy_file(std::filesystem::__cxx11::path const&, std::filesystem::__cxx11::path const&)"
    "rename"
    "unlink@GLIBC_2.2.5")
set(passed_symbols
    "SettingLineKeeper::save(QString const&, QString const&)"
    "QPainter::save()"
    "QPdfWriter::QPdfWriter(QIODevice*)"
    "QString::remove(long long, long long)"
    "QFile::open(QFlags<QIODeviceBase::OpenModeFlag>)"
    "QFile::exists(QString const&)"
    "std::basic_ifstream<char, std::char_traits<char> >::basic_ifstream(char const*, std::_Ios_Openmode)"
    "std::filesystem::status(std::filesystem::__cxx11::path const&)"
    "renamed"
    "QList<int>::remove(long long, long long)")
check_samples(writes_symbol "a writing function" caught_symbols passed_symbols)

# The writing functions each library or object file refers to, as
# "member: name" lines.
function(writing_references file out)
    if(NOT EXISTS "${file}")
        message(FATAL_ERROR "No library at ${file}")
    endif()
    execute_process(COMMAND "${NM}" -C --undefined-only "${file}" RESULT_VARIABLE rc OUTPUT_VARIABLE text
                    ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${NM} failed on ${file}: ${err}")
    endif()
    string(REPLACE ";" "," text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    get_filename_component(member "${file}" NAME)
    set(refs "")
    foreach(line IN LISTS lines)
        if(line MATCHES "^(.+):$")
            set(member "${CMAKE_MATCH_1}")
        elseif(line MATCHES "^ +U (.+)$")
            writes_symbol("${CMAKE_MATCH_1}" hit)
            if(NOT hit STREQUAL "")
                list(APPEND refs "${member}: ${CMAKE_MATCH_1}")
            endif()
        endif()
    endforeach()
    set(${out} "${refs}" PARENT_SCOPE)
endfunction()

# common/ writes files: a check that found nothing there would not be
# reading nm's output.
writing_references("${COMMON}" refs)
if(refs STREQUAL "")
    message(FATAL_ERROR "No writing function found in ${COMMON}: the check cannot read ${NM}'s output")
endif()

string(REPLACE "|" ";" libraries "${LIBRARIES}")
if(libraries STREQUAL "")
    message(FATAL_ERROR "No libraries given to check")
endif()
set(found "")
foreach(lib IN LISTS libraries)
    writing_references("${lib}" refs)
    foreach(ref IN LISTS refs)
        string(APPEND found "\n  ${ref}")
    endforeach()
endforeach()
if(NOT found STREQUAL "")
    message(FATAL_ERROR "Files written, renamed or removed outside common/; do it through its shared writers:${found}")
endif()
list(LENGTH libraries n)
message(STATUS "${n} libraries and objects refer to no writing function outside common/")
