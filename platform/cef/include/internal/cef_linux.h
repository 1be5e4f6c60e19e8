// The arguments of the process entry point.
#ifndef CEF_INCLUDE_INTERNAL_CEF_LINUX_H_
#define CEF_INCLUDE_INTERNAL_CEF_LINUX_H_

typedef struct _cef_main_args_t {
  int argc;
  char** argv;
} cef_main_args_t;

class CefMainArgs : public cef_main_args_t {
 public:
  CefMainArgs() : cef_main_args_t{0, nullptr} {}
  CefMainArgs(int argc_arg, char** argv_arg) : cef_main_args_t{argc_arg, argv_arg} {}
};

#endif  // CEF_INCLUDE_INTERNAL_CEF_LINUX_H_
