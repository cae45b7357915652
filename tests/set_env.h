// Setting and clearing environment variables in a test, on every system the tests run on.
#pragma once

#include <cstdlib>
#include <string>

inline void set_env(const char* name, const char* value) {
#ifdef _WIN32
    _putenv_s(name, value);
#else
    setenv(name, value, 1);
#endif
}

inline void unset_env(const char* name) {
#ifdef _WIN32
    _putenv_s(name, ""); // an empty value removes it there
#else
    unsetenv(name);
#endif
}
