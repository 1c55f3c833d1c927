// A compiled resource set as the resource compiler embeds it in a program
// (see cmake/kestrova.cmake, kv_resources).
#pragma once
#include <cstddef>

struct ResourceBlob {
    const char *name;
    const unsigned char *data;
    size_t size;
};

// Registers a set as one of the program's resource modules when the
// program starts; modules are searched in the order they were registered,
// and the framework's own set last.
class ResourceRegistration {
public:
    explicit ResourceRegistration(const ResourceBlob &blob);
};
