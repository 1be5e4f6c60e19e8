// Categories that take the place of a GNUstep class's own methods and still call them.
//
// A category's method comes first in the class's method lists, so it is the one messages reach;
// the class's own one stays at the end of the lists, where +load finds it. (Changing the
// implementation of a method with method_setImplementation during +load, before the class has
// its dispatch table, corrupts the table that every class without one shares.)
#pragma once

// Taking the place of the class's own methods is what these categories are for.
#ifdef __clang__
#pragma clang diagnostic ignored "-Wobjc-protocol-method-implementation"
#endif

#include <objc/runtime.h>
#include <stdio.h>
#include <stdlib.h>

// The implementation of |selector| that a category of |cls| replaced. A class without a method
// of its own under a category's is not a GNUstep these files were written for: the process
// stops saying so.
static inline IMP TAVReplacedImplementation(Class cls, SEL selector) {
  unsigned count = 0;
  Method* methods = class_copyMethodList(cls, &count);
  IMP replaced = NULL;
  unsigned found = 0;
  for (unsigned i = 0; i < count; ++i) {
    if (sel_isEqual(method_getName(methods[i]), selector)) {
      replaced = method_getImplementation(methods[i]);
      ++found;
    }
  }
  free(methods);
  if (found < 2) {
    fprintf(stderr, "tav_appkit: %s has no method %s of its own under the category's\n",
            class_getName(cls), sel_getName(selector));
    abort();
  }
  return replaced;
}

// An IMP and the typed function behind it differ in type; a cast through void (*)(void), which
// goes with every function type, says the difference is meant.
#define TAV_ORIGINAL(type, imp) ((type)(void (*)(void))(imp))
