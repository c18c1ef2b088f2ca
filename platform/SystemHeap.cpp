/*
 * Reports how many bytes a malloc block can actually hold.
 */
#include "platform/SystemHeap.h"

#include <malloc.h>

size_t SystemBlockSize(void* block)
{
    return malloc_usable_size(block);
}
