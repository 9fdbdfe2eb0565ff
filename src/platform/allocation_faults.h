#pragma once
// Where tests make an allocation fail: the texts, the application's
// variables, the window kit's windows, the dialogs' records and lists and
// the file lists ask here before each block they take, so a test can fail
// any one of them as a full memory would.

namespace jov::platform {

// Makes the nth (1 = the next) allocation fail; the count starts again.
void ArmAllocationFault(int nth);
// No more failures; the count starts again.
void DisarmAllocationFaults();
// How many allocations were asked for since the last arming.
int AllocationsTaken();

// Asked before taking a block: true when this one must fail.
bool AllocationFails();

}  // namespace jov::platform
