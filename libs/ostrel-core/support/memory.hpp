#pragma once
// How the program's heap holds memory it is not using.
namespace ostrel::core {

// Hands the heap's free memory back to the system. After a large passing job (an export of the whole
// activity log) the allocator may keep the freed blocks for later use; a program that sits idle in
// the tray for days should not hold them.
void release_free_memory();

// Caps the heap's per-thread arenas at a few, before the program starts its threads. The program's
// threads mostly wait; an arena of its own for each would keep memory that none of them needs.
void use_few_heap_arenas();

}  // namespace ostrel::core
