// <windows.h> for the Win32 front end, without the one old macro that
// collides with the logic's names: winbase.h still defines Yield() as
// nothing, for 16-bit programs, and it would swallow kolt::Yield.
#pragma once

#include <windows.h>

#undef Yield
