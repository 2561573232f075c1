// The images are compiled into the window library, a static library; a
// static library's resources are only linked in when asked for by name.
#pragma once

namespace kolt {

// Makes ":/icons/..." and ":/images/..." available. Cheap to call again.
void EnsureResourcesLoaded();

}  // namespace kolt
