// Which function an object runs for a virtual member function, in a load
// and a compare: a GNU C++ extension converts a bound pointer to member
// function to the address of the function it calls. A compiler without it
// (the sanitizer build's) answers "not known": no object runs any class's
// own function, and the callers take their general way.
#pragma once

#if defined(__GNUC__) && !defined(__clang__)

#define TAV_PMF_ADDRESS_(expression)                                                           \
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wpmf-conversions\"")     \
        return (const void*)(expression);                                                      \
    _Pragma("GCC diagnostic pop")

// The address of the function object (a CLASS or derived object) runs for
// CLASS::MEMBER: its class's final override.
#define TAV_OVERRIDE_OF(CLASS, MEMBER, object) \
    ([](CLASS* tavObject) -> const void* { TAV_PMF_ADDRESS_(tavObject->*(&CLASS::MEMBER)) }(object))

// The address of CLASS's own MEMBER.
#define TAV_FUNCTION_OF(CLASS, MEMBER) ([]() -> const void* { TAV_PMF_ADDRESS_(&CLASS::MEMBER) }())

#else

inline constexpr char kTavUnknownOverride = 0;
#define TAV_OVERRIDE_OF(CLASS, MEMBER, object) \
    ([](CLASS*) -> const void* { return &kTavUnknownOverride; }(object))
#define TAV_FUNCTION_OF(CLASS, MEMBER) (static_cast<const void*>(nullptr))

#endif

// Whether object runs CLASS's own MEMBER, no derived class's override.
#define TAV_RUNS_OWN(CLASS, MEMBER, object) \
    (TAV_OVERRIDE_OF(CLASS, MEMBER, object) == TAV_FUNCTION_OF(CLASS, MEMBER))
