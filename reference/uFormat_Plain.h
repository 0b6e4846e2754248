#pragma once
// The training set's merging done the plain way: pairwise scans that start
// again after every removal, removing through u_Include. They grow with the
// square of the rows and serve as the reference that the tests, the fuzzer
// and the benchmark hold the fast functions of uFormat against.

#include "training/set/uFormat.h"

namespace uFormat::Plain {

void MergeEntries(TStrArray2D& table, const MergeOptions& options);
void RemoveDuplicateNames(TStrArray& names);

}  // namespace uFormat::Plain
