#ifndef BOUNDEDSTR_SAFE_STRING_APIS_H
#define BOUNDEDSTR_SAFE_STRING_APIS_H

#include <stdarg.h>
#include <stddef.h>
#include <wchar.h>

#include "boundedstr/SafeResultCodes.h"

#if defined(__GNUC__) || defined(__clang__)
#define SAFE_PRINTF_FORMAT(formatIndex, firstArg) \
  __attribute__((format(printf, formatIndex, firstArg)))
#else
#define SAFE_PRINTF_FORMAT(formatIndex, firstArg)
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Common rules of the copy, concatenation and formatting routines:
   - a destination size of 0 is never written;
   - SAFE_BAD_ARGUMENT: when the destination is not null and its size not 0, it is first made the
     empty string;
   - SAFE_TOO_SMALL: the destination holds the terminated prefix of the output that fits. */

/* The number of bytes before the NUL, at most maximum; 0 for a null text. */
size_t strnlen_safe(const char* text, size_t maximum);

/* Copies src with its NUL. */
int strcpy_safe(char* dest, size_t destSize, const char* src);

/* Copies at most count bytes of src and terminates them. A null destination with size and count
   0 answers SAFE_OK; a count of 0 leaves the empty string. */
int strncpy_safe(char* dest, size_t destSize, const char* src, size_t count);

/* Appends src at the destination's NUL. A destination without a NUL within its size answers
   SAFE_BAD_ARGUMENT (and is emptied). A null destination with size 0 answers SAFE_OK. */
int strcat_safe(char* dest, size_t destSize, const char* src);

/* As strcat_safe, appending at most count bytes of src; a count of 0 leaves the destination
   unchanged. A null destination with size and count 0 answers SAFE_OK. */
int strncat_safe(char* dest, size_t destSize, const char* src, size_t count);

/* The first of the at most maximum bytes of text that equals (unsigned char)ch; the NUL itself
   when ch is 0 and the NUL lies within maximum; otherwise null. */
char* strchr_safe(const char* text, size_t maximum, int ch);

/* Reentrant tokenizer. The first call passes the text and its buffer size (the byte at
   textSize - 1 becomes NUL, so scanning never leaves the buffer); later calls pass a null text
   and continue at *context. Runs of delimiters are skipped, so no token is empty. Answers the
   token, or null at the end of the text, for a textSize of 0, null delimiters or context, or no
   text and no position in *context. */
char* strtok_safe(char* text, size_t textSize, const char* delimiters, char** context);

/* SAFE_BAD_ARGUMENT for a null format, otherwise what vprintf / vwprintf answer. */
int printf_safe(const char* format, ...) SAFE_PRINTF_FORMAT(1, 2);
int vprintf_safe(const char* format, va_list args) SAFE_PRINTF_FORMAT(1, 0);
int wprintf_safe(const wchar_t* format, ...);
int vwprintf_safe(const wchar_t* format, va_list args);

/* Formats into buffer, at most size - 1 characters and a NUL. Answers the length of the text,
   SAFE_TOO_SMALL when it was cut, or the formatter's negative result on an encoding failure (the
   buffer is then empty). */
int sprintf_safe(char* buffer, size_t size, const char* format, ...) SAFE_PRINTF_FORMAT(3, 4);
int vsprintf_safe(char* buffer, size_t size, const char* format, va_list args)
    SAFE_PRINTF_FORMAT(3, 0);

/* As sprintf_safe, keeping at most count characters. When count is below size the answer is the
   full length of the text, also when it was cut to count characters; otherwise SAFE_TOO_SMALL
   when the text did not fit. A null buffer with size and count 0 answers SAFE_OK; a count of 0
   leaves the empty string. */
int snprintf_safe(char* buffer, size_t size, size_t count, const char* format, ...)
    SAFE_PRINTF_FORMAT(4, 5);
int vsnprintf_safe(char* buffer, size_t size, size_t count, const char* format, va_list args)
    SAFE_PRINTF_FORMAT(4, 0);

/* Number to text in radix 2 to 36 (digits 0-9 then a-z). A minus sign is written only in radix
   10; other radices write a negative value as its unsigned pattern (32 bits for int, 64 for the
   others). SAFE_BAD_ARGUMENT for a null buffer or a bad radix (the buffer is not touched);
   SAFE_TOO_SMALL when the text and its NUL do not fit (the buffer is left empty). */
int _itoa_safe(int value, char* buffer, size_t size, int radix);
int _ltoa_safe(long value, char* buffer, size_t size, int radix);
int _ultoa_safe(unsigned long value, char* buffer, size_t size, int radix);
int _i64toa_safe(long long value, char* buffer, size_t size, int radix);
int _ui64toa_safe(unsigned long long value, char* buffer, size_t size, int radix);

/* Reads one line from standard input; the newline is consumed and not stored. A line of at most
   size - 1 bytes is kept, a longer one is read to its end and leaves the empty string. Answers
   the buffer (the empty string at the end of input), or null for a null buffer or a size of 0. */
char* gets_safe(char* buffer, size_t size);

#ifdef __cplusplus
}
#endif

#endif
