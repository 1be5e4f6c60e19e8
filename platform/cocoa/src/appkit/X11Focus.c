#include "X11Focus.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XRes.h>
#include <stdlib.h>
#include <string.h>

static Display* display;
static int (*previousErrorHandler)(Display*, XErrorEvent*);

// Windows come and go while we look: an error on our connection means "not there any more".
// Errors of other connections (GNUstep's own) go to the handler that was there.
static int IgnoreOwnErrors(Display* where, XErrorEvent* error) {
  if (where == display) return 0;
  return previousErrorHandler != NULL ? previousErrorHandler(where, error) : 0;
}

static Display* Connection(void) {
  if (display == NULL) {
    int event, error;
    display = XOpenDisplay(NULL);
    if (display != NULL && !XResQueryExtension(display, &event, &error)) {
      XCloseDisplay(display);
      display = NULL;
    }
  }
  return display;
}

static void Begin(void) { previousErrorHandler = XSetErrorHandler(IgnoreOwnErrors); }

static void End(void) {
  XSync(display, False);
  XSetErrorHandler(previousErrorHandler);
}

// The process of the client that made |window|; 0 when the server does not know it.
static pid_t WindowOwner(Window window) {
  XResClientIdSpec spec = {window, XRES_CLIENT_ID_PID_MASK};
  long count = 0;
  XResClientIdValue* values = NULL;
  pid_t pid = 0;
  if (XResQueryClientIds(display, 1, &spec, &count, &values) == Success) {
    for (long i = 0; i < count && pid == 0; ++i) pid = XResGetClientPid(&values[i]);
    XResClientIdsDestroy(count, values);
  }
  return pid > 0 ? pid : 0;
}

// The child of the root window that holds |window|.
static Window TopLevel(Window window) {
  Window root = DefaultRootWindow(display);
  while (window != None && window != root) {
    Window rootReturn, parent;
    Window* children = NULL;
    unsigned count = 0;
    if (!XQueryTree(display, window, &rootReturn, &parent, &children, &count)) return None;
    if (children != NULL) XFree(children);
    if (parent == root) return window;
    window = parent;
  }
  return None;
}

static int IsMapped(Window window) {
  XWindowAttributes attributes;
  return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

int TAVX11FocusOwner(pid_t* pid, unsigned long* window) {
  if (Connection() == NULL) return 0;
  Begin();
  Window focus = None;
  int revert;
  XGetInputFocus(display, &focus, &revert);
  Window top = focus == None || focus == PointerRoot ? None : TopLevel(focus);
  pid_t owner = top != None ? WindowOwner(top) : 0;
  End();
  if (owner == 0) return 0;
  *pid = owner;
  *window = top;
  return 1;
}

// Asks the window manager, when there is one that takes such requests, to activate |window|;
// without one the focus is set directly.
static void Activate(Window window) {
  Window root = DefaultRootWindow(display);
  Atom supported = XInternAtom(display, "_NET_SUPPORTED", False);
  Atom active = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
  Atom type;
  int format;
  unsigned long count = 0, after;
  unsigned char* data = NULL;
  int managed = 0;
  if (XGetWindowProperty(display, root, supported, 0, 4096, False, XA_ATOM, &type, &format, &count,
                         &after, &data) == Success &&
      data != NULL) {
    for (unsigned long i = 0; i < count && !managed; ++i) managed = ((Atom*)data)[i] == active;
    XFree(data);
  }
  if (managed) {
    XEvent event;
    memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = active;
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2;  // a request from a pager-like tool, which managers honour
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  } else {
    XRaiseWindow(display, window);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
  }
}

int TAVX11Focus(pid_t pid, unsigned long preferred, int allWindows) {
  if (Connection() == NULL) return 0;
  Begin();
  Window rootReturn, parent;
  Window* children = NULL;
  unsigned count = 0;
  Window target = None;
  if (XQueryTree(display, DefaultRootWindow(display), &rootReturn, &parent, &children, &count)) {
    // Bottom to top: the last window of the application found is its topmost.
    for (unsigned i = 0; i < count; ++i) {
      if (!IsMapped(children[i]) || WindowOwner(children[i]) != pid) continue;
      if (allWindows) XRaiseWindow(display, children[i]);
      if (target != preferred) target = children[i];
    }
    if (children != NULL) XFree(children);
  }
  if (target != None) Activate(target);
  End();
  return target != None;
}
