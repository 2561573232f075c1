// Stands in for the program until the Win32 front end is built, so the
// installer can be made and tested.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    MessageBoxA(nullptr, "Kolt Ruduzo", "Kolt Ruduzo", MB_OK);
    return 0;
}
