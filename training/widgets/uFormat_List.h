#pragma once
// The training set of the file list window: its entries and its three options,
// read at the moment a training starts, handed to the windowless assembly.

#include "storage/u_Include.h"
#include "training/set/uFormat.h"

namespace uFormat {

// The list window's options now (the defaults when there is no list window).
MergeOptions ListOptions();

// Builds the training set from what frmList holds now (an empty list when
// there is no list window), turned around when umgekehrt is set
// (uUmkehrung::Umkehren with the list's options). True when it holds at least
// one entry; otherwise the user has been told why.
bool BuildTrainingSetFromList(TStrArray2D& result, bool umgekehrt = false);

}  // namespace uFormat
