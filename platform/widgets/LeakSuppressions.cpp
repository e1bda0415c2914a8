// A build with the address sanitizer reports every allocation never freed
// at exit. The system libraries behind Qt keep some for the life of the
// process: fontconfig its font patterns, D-Bus its connection to the
// session bus. Their stacks end inside those libraries, built without frame
// pointers, so only the library can be named.
//
// The leak checker asks for this function by name when the program starts;
// nothing in the program calls it. It is therefore not part of the
// widgets' static library, whose members are linked only when something
// refers to them, but an object file that every program linking the widgets
// gets as it is (see CMakeLists.txt beside this file).
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMORA_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VELMORA_ADDRESS_SANITIZER 1
#endif
#ifdef VELMORA_ADDRESS_SANITIZER
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n";
}
#endif
