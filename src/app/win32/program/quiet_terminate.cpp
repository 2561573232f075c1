// The run-time's default answer to an exception nobody caught prints the
// exception's type, demangled, to standard error before it aborts. A
// windowed program has no standard error to print to, yet that demangler
// alone is a tenth of the program's image, loaded into memory at every
// start. Defined here, in the program's own objects, this handler is the
// one the run-time calls, so the demangler is never linked: the program
// still aborts, as it would have.
#include <cstdlib>
#include <exception>

namespace __gnu_cxx {

void __verbose_terminate_handler() { std::abort(); }

}  // namespace __gnu_cxx
