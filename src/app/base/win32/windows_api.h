// <windows.h> for the Win32 front end, without the one old macro that
// collides with ordinary names: winbase.h still defines Yield() as nothing,
// for 16-bit programs.
#pragma once

#include <windows.h>

#undef Yield
