// LeakSanitizer suppressions for the demonstration's test programs.
//
// Debian 12's fontconfig keeps what it allocates while it parses its configuration, in any program that uses it.
// Only allocations made by fontconfig itself are ignored; leaks of the demo, the slider or the platform still
// fail the sanitizer build.

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
