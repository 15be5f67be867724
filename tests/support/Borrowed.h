#pragma once

#include <memory>

// A shared pointer to an object the test keeps (often on the stack): whoever holds the
// pointer uses the object and never frees it.
template <typename T>
std::shared_ptr<T> borrowed(T& object)
{
    return std::shared_ptr<T>(std::shared_ptr<T>(), &object);
}
