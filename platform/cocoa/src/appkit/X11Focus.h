// Which application has the keyboard focus of the X display, and giving it to another one: what
// the front application is where applications are X clients. The display is the one $DISPLAY
// names, on a connection of our own; every call answers 0 when there is none.
#pragma once

#include <sys/types.h>

// The process whose top-level window has the focus, and that window; 0 when nothing has it.
int TAVX11FocusOwner(pid_t* pid, unsigned long* window);

// Gives the focus to |preferred| when it is still a viewable window of |pid|, otherwise to the
// topmost viewable one of its windows, raising it (with |allWindows|, raising every one of them
// first). Answers whether the application had a window to give the focus to.
int TAVX11Focus(pid_t pid, unsigned long preferred, int allWindows);
