#pragma once
// The training set turned around, for the trainers that ask from translation
// to word: every translation becomes a card whose answers are the words it
// translates. The cards then merge as the list's options say, with the same
// merging that builds the training set: equal texts become one card, the
// words it translates are its answers, de-duplicated and sorted as the options
// say.

#include "storage/u_Include.h"
#include "training/set/uFormat.h"

namespace uUmkehrung {

// reversed := the cards of set turned around: for each row of set in order and
// each of its translations in order, a row (translation, word), then merged
// with uFormat::MergeRows under options. An empty translation asks nothing and
// gives no card; a row without translations gives none either, so reversed
// may be empty. A translation that begins with "1x" or "2x" is a card like any
// other (the placeholder rows of the files are gone from set already).
void Umkehren(const TStrArray2D& set, const uFormat::MergeOptions& options, TStrArray2D& reversed);

}  // namespace uUmkehrung
