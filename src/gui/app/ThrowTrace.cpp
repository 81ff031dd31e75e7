// Programs that want the throw site in their crash reports link with
// --wrap=__cxa_throw (pactora_enable_throw_traces in CMake): every throw then
// passes here first, so the report shows where an error was raised rather than
// where it was finally caught. Without the wrap nothing refers to this file and
// the linker leaves it out.
#include <typeinfo>

namespace ThrowTrace {
void recordThrowSite(const void *object) noexcept; // ErrorReporter.cpp
}

// The linker's --wrap fixes these two names; they cannot be other than reserved.
// NOLINTBEGIN(bugprone-reserved-identifier)
extern "C" {
[[noreturn]] void __real___cxa_throw(void *object, std::type_info *type, void (*destructor)(void *));

[[noreturn]] void __wrap___cxa_throw(void *object, std::type_info *type, void (*destructor)(void *))
{
    ThrowTrace::recordThrowSite(object);
    __real___cxa_throw(object, type, destructor);
}
}
// NOLINTEND(bugprone-reserved-identifier)
