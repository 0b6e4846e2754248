/*
 * Joins the list window to the assembly of training sets. The set is built forwards in both cases,
 * and a reversed one is made from that finished set under the same options.
 */
#include "training/widgets/uFormat_List.h"

#include "platform/MessageBoxes.h"
#include "training/set/uFormat.h"
#include "training/set/uUmkehrung.h"
#include "training/widgets/u_List.h"

namespace uFormat {

MergeOptions ListOptions()
{
    return frmList ? frmList->Options() : MergeOptions();
}

bool BuildTrainingSetFromList(TStrArray2D& result, bool umgekehrt)
{
    const TStrArray entries = frmList ? frmList->Entries() : TStrArray();
    const MergeOptions options = ListOptions();
    if (!umgekehrt)
        return BuildTrainingSet(entries, options, result);
    // Both steps work on local sets, so in this direction result keeps its old content when either
    // fails.
    TStrArray2D set;
    if (!BuildTrainingSet(entries, options, set))
        return false;
    TStrArray2D reversed;
    uUmkehrung::Umkehren(set, options, reversed);
    if (reversed.empty()) {
        // words without a single translation: nothing to ask the other way round
        platform::Tell("Fehler!", "Es konnten keine Vokabeln geladen werden.", platform::MsgIcon::Error);
        return false;
    }
    result = std::move(reversed);
    return true;
}

}  // namespace uFormat
