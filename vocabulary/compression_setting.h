#ifndef VINX_VOCABULARY_COMPRESSION_SETTING_H
#define VINX_VOCABULARY_COMPRESSION_SETTING_H

// The general option "Use compression (Dots-and-Boxes only)": Dots-and-Boxes positions
// are stored under their compressed text.
extern bool useCompression;

#endif
