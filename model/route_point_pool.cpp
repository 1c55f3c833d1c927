// Route points come from a pool of their own: routing makes and drops them
// by the hundred thousand.
#include "fixed_pool.h"
#include "point_list.h"

void *ROUTE_POINT::operator new(size_t size)
{
    return FIXED_POOL<ROUTE_POINT>::Take(size);
}

void ROUTE_POINT::operator delete(void *block, size_t size)
{
    FIXED_POOL<ROUTE_POINT>::Give(block, size);
}
