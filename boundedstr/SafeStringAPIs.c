#define _POSIX_C_SOURCE 200809L

#include "boundedstr/SafeStringAPIs.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>

/* A routine that refuses its arguments leaves a usable (empty) string behind whenever it may
   write at all. */
static int refuse(char* dest, size_t destSize) {
  if (dest != NULL && destSize != 0) dest[0] = '\0';
  return SAFE_BAD_ARGUMENT;
}

/* Copies src into dest (room bytes, room > 0), at most count bytes, always terminated. The bytes
   of src read are those a byte-by-byte copy would read: up to its NUL, count or room. */
static int copy_bounded(char* dest, size_t room, const char* src, size_t count) {
  size_t limit = count < room ? count : room;
  size_t length = strnlen(src, limit);
  if (length < limit) {
    memcpy(dest, src, length + 1);
    return SAFE_OK;
  }
  if (count < room) {
    memcpy(dest, src, count);
    dest[count] = '\0';
    return SAFE_OK;
  }
  memcpy(dest, src, room - 1);
  dest[room - 1] = '\0';
  return SAFE_TOO_SMALL;
}

static int append_bounded(char* dest, size_t destSize, const char* src, size_t count) {
  size_t used = strnlen(dest, destSize);
  if (used == destSize) return refuse(dest, destSize);
  if (count == 0) return SAFE_OK;
  return copy_bounded(dest + used, destSize - used, src, count);
}

size_t strnlen_safe(const char* text, size_t maximum) {
  if (text == NULL || maximum == 0) return 0;
  return strnlen(text, maximum);
}

int strcpy_safe(char* dest, size_t destSize, const char* src) {
  if (dest == NULL || destSize == 0 || src == NULL) return refuse(dest, destSize);
  return copy_bounded(dest, destSize, src, SIZE_MAX);
}

int strncpy_safe(char* dest, size_t destSize, const char* src, size_t count) {
  if (dest == NULL && destSize == 0 && count == 0) return SAFE_OK;
  if (dest == NULL || destSize == 0 || src == NULL) return refuse(dest, destSize);
  if (count == 0) {
    dest[0] = '\0';
    return SAFE_OK;
  }
  return copy_bounded(dest, destSize, src, count);
}

int strcat_safe(char* dest, size_t destSize, const char* src) {
  if (dest == NULL && destSize == 0) return SAFE_OK;
  if (dest == NULL || destSize == 0 || src == NULL) return refuse(dest, destSize);
  return append_bounded(dest, destSize, src, SIZE_MAX);
}

int strncat_safe(char* dest, size_t destSize, const char* src, size_t count) {
  if (dest == NULL && destSize == 0 && count == 0) return SAFE_OK;
  if (dest == NULL || destSize == 0 || src == NULL) return refuse(dest, destSize);
  return append_bounded(dest, destSize, src, count);
}

char* strchr_safe(const char* text, size_t maximum, int ch) {
  if (text == NULL || maximum == 0) return NULL;
  size_t length = strnlen(text, maximum);
  if ((unsigned char)ch == '\0') return length < maximum ? (char*)text + length : NULL;
  return (char*)memchr(text, ch, length);
}

char* strtok_safe(char* text, size_t textSize, const char* delimiters, char** context) {
  if (textSize == 0) return NULL;
  if (text != NULL) text[textSize - 1] = '\0';
  if (delimiters == NULL || context == NULL) return NULL;
  char* at = text != NULL ? text : *context;
  if (at == NULL) return NULL;

  at += strspn(at, delimiters);
  if (*at == '\0') {
    *context = at;
    return NULL;
  }
  char* token = at;
  at += strcspn(at, delimiters);
  if (*at != '\0') *at++ = '\0';
  *context = at;
  return token;
}

int vprintf_safe(const char* format, va_list args) {
  if (format == NULL) return SAFE_BAD_ARGUMENT;
  return vprintf(format, args);
}

int printf_safe(const char* format, ...) {
  va_list args;
  va_start(args, format);
  int result = vprintf_safe(format, args);
  va_end(args);
  return result;
}

int vwprintf_safe(const wchar_t* format, va_list args) {
  if (format == NULL) return SAFE_BAD_ARGUMENT;
  return vwprintf(format, args);
}

int wprintf_safe(const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  int result = vwprintf_safe(format, args);
  va_end(args);
  return result;
}

/* vsnprintf terminates what it keeps; an encoding failure (a negative result) leaves the empty
   string, as every refusal does. */
static int format_bounded(char* buffer, size_t limit, const char* format, va_list args) {
  int length = vsnprintf(buffer, limit, format, args);
  if (length < 0) buffer[0] = '\0';
  return length;
}

int vsprintf_safe(char* buffer, size_t size, const char* format, va_list args) {
  if (buffer == NULL || size == 0 || format == NULL) return refuse(buffer, size);
  int length = format_bounded(buffer, size, format, args);
  if (length < 0 || (size_t)length < size) return length;
  return SAFE_TOO_SMALL;
}

int sprintf_safe(char* buffer, size_t size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int result = vsprintf_safe(buffer, size, format, args);
  va_end(args);
  return result;
}

int vsnprintf_safe(char* buffer, size_t size, size_t count, const char* format, va_list args) {
  if (buffer == NULL && size == 0 && count == 0) return SAFE_OK;
  if (buffer == NULL || size == 0 || format == NULL) return refuse(buffer, size);
  if (count == 0) {
    buffer[0] = '\0';
    return SAFE_OK;
  }
  size_t limit = count < size ? count + 1 : size;
  int length = format_bounded(buffer, limit, format, args);
  if (length < 0 || count < size || (size_t)length < size) return length;
  return SAFE_TOO_SMALL;
}

int snprintf_safe(char* buffer, size_t size, size_t count, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int result = vsnprintf_safe(buffer, size, count, format, args);
  va_end(args);
  return result;
}

static void reverse_string_safe(char* text, size_t size) {
  if (text == NULL || size == 0) return;
  size_t length = strnlen(text, size);
  if (length < 2) return;
  for (char *low = text, *high = text + length - 1; low < high; ++low, --high) {
    char swapped = *low;
    *low = *high;
    *high = swapped;
  }
}

static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";

/* Writes the digits of magnitude, a minus sign when asked, and the NUL. The size needed is exact:
   the digits, the sign only when it is written, and the NUL. */
static int write_digits(unsigned long long magnitude, int minus, char* buffer, size_t size,
                        int radix) {
  if (buffer == NULL || radix < 2 || radix > 36) return SAFE_BAD_ARGUMENT;
  size_t needed = 1 + (size_t)minus;
  unsigned long long rest = magnitude;
  do {
    ++needed;
    rest /= (unsigned)radix;
  } while (rest != 0);
  if (size < needed) {
    if (size != 0) buffer[0] = '\0';
    return SAFE_TOO_SMALL;
  }
  char* at = buffer;
  do {
    *at++ = kDigits[magnitude % (unsigned)radix];
    magnitude /= (unsigned)radix;
  } while (magnitude != 0);
  if (minus) *at++ = '-';
  *at = '\0';
  reverse_string_safe(buffer, size);
  return SAFE_OK;
}

/* The two digit writers are one algorithm over their value type; negative asks for the
   two's-complement magnitude and a minus sign. */
static int _xtox_safe(unsigned long value, char* buffer, size_t size, int radix, int negative) {
  unsigned long magnitude = negative ? 0UL - value : value;
  return write_digits(magnitude, negative && magnitude != 0, buffer, size, radix);
}

static int _x64tox_safe(unsigned long long value, char* buffer, size_t size, int radix,
                        int negative) {
  unsigned long long magnitude = negative ? 0ULL - value : value;
  return write_digits(magnitude, negative && magnitude != 0, buffer, size, radix);
}

int _itoa_safe(int value, char* buffer, size_t size, int radix) {
  if (radix == 10 && value < 0) return _xtox_safe((unsigned long)(long)value, buffer, size, 10, 1);
  return _xtox_safe((unsigned int)value, buffer, size, radix, 0);
}

int _ltoa_safe(long value, char* buffer, size_t size, int radix) {
  return _xtox_safe((unsigned long)value, buffer, size, radix, radix == 10 && value < 0);
}

int _ultoa_safe(unsigned long value, char* buffer, size_t size, int radix) {
  return _xtox_safe(value, buffer, size, radix, 0);
}

int _i64toa_safe(long long value, char* buffer, size_t size, int radix) {
  return _x64tox_safe((unsigned long long)value, buffer, size, radix, radix == 10 && value < 0);
}

int _ui64toa_safe(unsigned long long value, char* buffer, size_t size, int radix) {
  return _x64tox_safe(value, buffer, size, radix, 0);
}

char* gets_safe(char* buffer, size_t size) {
  if (buffer == NULL || size == 0) return NULL;
  size_t stored = 0;
  int c;
  /* One lock for the whole line, so that another thread's read cannot split it. */
  flockfile(stdin);
  while ((c = getchar_unlocked()) != EOF && c != '\n') {
    if (stored < size) buffer[stored++] = (char)c;
  }
  funlockfile(stdin);
  buffer[stored < size ? stored : 0] = '\0';
  return buffer;
}
