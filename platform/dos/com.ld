/* A .COM program: one segment, loaded by DOS at offset 100h behind the PSP.

   In memory: the entry code, the resident code and data, the uninitialised data, the stacks, and
   last the start-up code with its constant data (sections .start_up and .start_up.data), which is
   given back when the program stays resident: its resident part ends at __stack_top, the top of
   its heap. The file holds the entry code, the resident code and data, then the start-up code,
   which the entry code moves up to its place before anything else runs. Until it stays resident
   the program needs __paragraphs paragraphs from its PSP on. */
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(_start)

STACK_SIZE = DEFINED(STACK_SIZE) ? STACK_SIZE : 4096;

SECTIONS
{
    . = 0x100;
    .entry : { KEEP(*(.text.start)) }
    .text : { *(.text .text.*) }
    .rodata : { *(.rodata .rodata.*) }
    .init_array : {
        __init_array_start = .;
        KEEP(*(SORT(.init_array.*)))
        KEEP(*(.init_array))
        __init_array_end = .;
    }
    .data : { *(.data .data.*) }
    __image_end = .;

    .bss (NOLOAD) : {
        . = ALIGN(4);
        __bss_start = .;
        *(.bss .bss.* COMMON)
        . = ALIGN(4);
        __bss_end = .;
    }
    /* The entry stack and the main stack, filled with STACK_MARK at start-up so that a
       measurement can see how deep each was ever used. */
    .stack (NOLOAD) : {
        . = ALIGN(4);
        __stacks_start = .;
        *(.entry_stack)
        __stack_bottom = .;
        . += STACK_SIZE;
        . = ALIGN(16);
        __stack_top = .;
    }
    .start_up : AT(__image_end) {
        __start_up = .;
        *(.start_up .start_up.data)
        __start_up_end = .;
    }
    __start_up_bytes = __start_up_end - __start_up;
    __start_up_last = __start_up_end - 1;
    __start_up_load_last = __image_end + __start_up_bytes - 1;
    __paragraphs = (__start_up_end + 15) / 16;

    ASSERT(__start_up_end <= 0xFFF0, "the program does not fit in one segment")

    /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) *(.gnu*) }
}

/* Code and data that stay resident never refer to the start-up code. */
NOCROSSREFS_TO(.start_up .text .rodata .init_array .data)
