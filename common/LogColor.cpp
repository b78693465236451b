/*
 * Prints printf-style messages in four fixed colours. Each method gathers its variable arguments
 * into a va_list, passes them with its colour values to engine::Log::vcolored, and ends the list
 * before returning, as the language requires.
 */
#include "common/LogColor.h"

#include "engine/base/Log.h"

#include <cstdarg>

void LogColor::red(const char* format, ...) {
    va_list args;
    va_start(args, format);
    engine::Log::vcolored(255, 0, 0, format, args);
    va_end(args);
}

void LogColor::green(const char* format, ...) {
    va_list args;
    va_start(args, format);
    engine::Log::vcolored(0, 255, 0, format, args);
    va_end(args);
}

void LogColor::yellow(const char* format, ...) {
    va_list args;
    va_start(args, format);
    engine::Log::vcolored(255, 255, 0, format, args);
    va_end(args);
}

void LogColor::cyan(const char* format, ...) {
    va_list args;
    va_start(args, format);
    engine::Log::vcolored(0, 255, 255, format, args);
    va_end(args);
}
