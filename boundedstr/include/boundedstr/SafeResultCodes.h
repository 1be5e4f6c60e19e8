#ifndef BOUNDEDSTR_SAFE_RESULT_CODES_H
#define BOUNDEDSTR_SAFE_RESULT_CODES_H

/* The integer codes answered by the bounded routines. */
enum {
  /* Done. */
  SAFE_OK = 0,
  /* A null pointer, a destination size of 0, a radix outside 2 to 36, or a destination that holds
     no NUL within its size. */
  SAFE_BAD_ARGUMENT = -1,
  /* The destination is too small: the output was cut and terminated, or (number to text and line
     input) the destination was left empty. */
  SAFE_TOO_SMALL = -2
};

#endif
