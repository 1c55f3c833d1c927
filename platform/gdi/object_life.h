// Lets a device context tell whether an object it once selected still
// exists, so that it can hand back the object itself or, once the object is
// gone, a copy of its value. A copied object is a new object with a life of
// its own.
#pragma once
#include <memory>

class ObjectLife {
public:
    ObjectLife() = default;
    ObjectLife(const ObjectLife &) {}
    ObjectLife &operator=(const ObjectLife &) { return *this; }

    std::weak_ptr<const char> Watch() const { return token; }

private:
    std::shared_ptr<const char> token = std::make_shared<const char>(0);
};
