#pragma once
// TRAVIK_API marks the declarations of the public interface: the classes and functions a program, or a test of
// its dialogs, may call. The libraries are built with hidden symbols (-fvisibility=hidden), so that the shared
// library libtravik.so exports these and nothing else; in the static archives the mark changes nothing.

#define TRAVIK_API __attribute__((visibility("default")))
