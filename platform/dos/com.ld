/* A .COM program: one segment, loaded by DOS at offset 100h behind the PSP. The file holds code
   and initialised data; the uninitialised data and the stack follow it in memory, so the program
   needs exactly __paragraphs paragraphs from its PSP on. */
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(_start)

STACK_SIZE = DEFINED(STACK_SIZE) ? STACK_SIZE : 4096;

SECTIONS
{
    . = 0x100;
    .text : {
        KEEP(*(.text.start))
        *(.text .text.*)
    }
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
    __paragraphs = __stack_top / 16;

    ASSERT(__stack_top <= 0xFFF0, "the program does not fit in one segment")

    /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) *(.gnu*) }
}
