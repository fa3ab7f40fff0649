# Building .COM programs for a real-mode PC with the system's own g++ in its 16-bit mode.
#
# zant_add_dos_program(NAME <file name without .COM> SOURCES <C++ sources> [STACK_SIZE <bytes>]
#                      [EXCLUDE_FROM_ALL])
# makes ${CMAKE_BINARY_DIR}/dos/<NAME>.COM (and a link map beside it), built by `all` unless
# EXCLUDE_FROM_ALL is given (then only by its target dos_<NAME>).

set(ZANT_DOS_DIR ${CMAKE_CURRENT_LIST_DIR})
get_filename_component(ZANT_DOS_SOURCE_ROOT ${ZANT_DOS_DIR}/../.. ABSOLUTE)
set(ZANT_DOS_OUTPUT_DIR ${CMAKE_BINARY_DIR}/dos)

# The code runs on a 386 in real mode: 32-bit operand and address prefixes, one 64 KB segment.
set(ZANT_DOS_COMPILE_OPTIONS
    -m16 -march=i386 -mgeneral-regs-only -ffreestanding -DZANT_DOS -fno-pic -fno-pie -Oz -fomit-frame-pointer -mregparm=3
    # Frames aligned to 4 bytes, not 16: nothing here needs more, and the stacks are small.
    -mpreferred-stack-boundary=2
    -fno-exceptions -fno-rtti -fno-asynchronous-unwind-tables -fno-unwind-tables
    -fno-stack-protector -fno-threadsafe-statics
    -ffunction-sections -fdata-sections
    # Data aligned as the ABI asks, not arrays to 32 bytes for a cache line: 116 bytes less of ZANT.
    -malign-data=abi
    # Our memcpy and memset are plain loops that must not be turned into calls of themselves.
    -fno-tree-loop-distribute-patterns
    # A switch as compares, not a table of 32-bit addresses: 128 bytes less of ZANT in memory.
    -fno-jump-tables
    # Optimised as one program: direct calls for the one Pc there is, and a sixth less code.
    -flto)

set(ZANT_DOS_RUNTIME_SOURCES
    ${ZANT_DOS_DIR}/start.cpp
    ${ZANT_DOS_DIR}/runtime.cpp
    ${ZANT_DOS_DIR}/compiler_support.cpp
    ${ZANT_DOS_DIR}/dos_pc.cpp
    ${ZANT_DOS_DIR}/entry_stubs.cpp
    ${ZANT_DOS_DIR}/far_call.cpp
    ${ZANT_DOS_DIR}/escape.cpp)

find_program(ZANT_DOS_OBJCOPY NAMES objcopy REQUIRED)

function(zant_add_dos_program)
    cmake_parse_arguments(PROGRAM "EXCLUDE_FROM_ALL" "NAME;STACK_SIZE" "SOURCES" ${ARGN})
    if(NOT PROGRAM_STACK_SIZE)
        set(PROGRAM_STACK_SIZE 2048)
    endif()
    set(objects dos_${PROGRAM_NAME}_objects)
    set(in_all ALL)
    set(exclude)
    if(PROGRAM_EXCLUDE_FROM_ALL)
        set(in_all)
        set(exclude EXCLUDE_FROM_ALL)
    endif()
    add_library(${objects} OBJECT ${exclude} ${PROGRAM_SOURCES} ${ZANT_DOS_RUNTIME_SOURCES})
    target_compile_options(${objects} PRIVATE ${ZANT_DOS_COMPILE_OPTIONS})
    target_include_directories(${objects} PRIVATE ${ZANT_DOS_SOURCE_ROOT})

    set(elf ${ZANT_DOS_OUTPUT_DIR}/${PROGRAM_NAME}.elf)
    set(com ${ZANT_DOS_OUTPUT_DIR}/${PROGRAM_NAME}.COM)
    add_custom_command(
        OUTPUT ${com}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${ZANT_DOS_OUTPUT_DIR}
        COMMAND ${CMAKE_CXX_COMPILER} ${ZANT_DOS_COMPILE_OPTIONS} -nostdlib -static -no-pie
                -Wl,--gc-sections,--no-warn-rwx-segments,--build-id=none
                -Wl,--defsym=STACK_SIZE=${PROGRAM_STACK_SIZE} -T ${ZANT_DOS_DIR}/com.ld
                -Wl,-Map=${ZANT_DOS_OUTPUT_DIR}/${PROGRAM_NAME}.map -o ${elf}
                $<TARGET_OBJECTS:${objects}>
        COMMAND ${ZANT_DOS_OBJCOPY} -O binary ${elf} ${com}
        DEPENDS ${objects} $<TARGET_OBJECTS:${objects}> ${ZANT_DOS_DIR}/com.ld
        COMMAND_EXPAND_LISTS
        VERBATIM)
    add_custom_target(dos_${PROGRAM_NAME} ${in_all} DEPENDS ${com})
endfunction()

# The sources of host-side library targets (absolute paths), to be compiled again for DOS.
function(zant_dos_sources_of out)
    set(result)
    foreach(target ${ARGN})
        get_target_property(dir ${target} SOURCE_DIR)
        get_target_property(sources ${target} SOURCES)
        foreach(source ${sources})
            if(IS_ABSOLUTE ${source})
                list(APPEND result ${source})
            else()
                list(APPEND result ${dir}/${source})
            endif()
        endforeach()
    endforeach()
    set(${out} ${result} PARENT_SCOPE)
endfunction()
