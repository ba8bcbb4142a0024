/* A DOS program of one 64 KiB segment for its code, data and stack, which
   DOS loads 32 bytes into the file, at offset 0 of the segment that CS, DS,
   SS and ES then all hold.  The 32 bytes are the MZ header, laid here:
   the file's size, no relocations, the memory it needs past its image
   (the zeroed data and the stack), and where it enters. */
OUTPUT_FORMAT(elf32-i386)
ENTRY(dos_entry)

dos_stack_size = 4096;
dos_header_size = 32;

SECTIONS
{
  .mz_header 0 : AT(0)
  {
    SHORT(0x5A4D)                                    /* "MZ" */
    SHORT(dos_file_size % 512)                       /* bytes in the last page */
    SHORT((dos_file_size + 511) / 512)               /* pages of 512 bytes */
    SHORT(0)                                         /* relocations */
    SHORT(dos_header_size / 16)                      /* header paragraphs */
    SHORT(dos_extra_paragraphs)                      /* memory past the image: least */
    SHORT(dos_extra_paragraphs)                      /* and most */
    SHORT(0)                                         /* SS, from the image's start */
    SHORT(dos_stack_top)                             /* SP */
    SHORT(0)                                         /* checksum */
    SHORT(dos_entry)                                 /* IP */
    SHORT(0)                                         /* CS, from the image's start */
    SHORT(0x1C)                                      /* relocations' offset */
    SHORT(0)                                         /* overlay */
    LONG(0)
  }
  .text 0 : AT(dos_header_size)
  {
    KEEP(*(.text.dos_entry))
    *(.text .text.*)
  }
  .rodata : { *(.rodata .rodata.*) }
  .data : { *(.data .data.*) }
  dos_image_end = .;
  .bss (NOLOAD) : { dos_bss_start = .; *(.bss .bss.* COMMON) dos_bss_end = .; }
  dos_stack_top = ALIGN(16) + dos_stack_size;
  dos_file_size = dos_header_size + dos_image_end;
  dos_extra_paragraphs = (dos_stack_top - dos_image_end + 15) / 16;
  /* The start-up runs no constructors: there must be none to run. */
  .init_array : { *(.init_array*) *(.ctors*) *(.fini_array*) *(.dtors*) }
  /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) }
}
ASSERT(SIZEOF(.init_array) == 0, "a static object needs a constructor or destructor")
ASSERT(dos_stack_top <= 0xFFF0, "the program, its data and its stack pass 64 KiB")
