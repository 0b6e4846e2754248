#include "training/widgets/uFormat_List.h"

#include "training/uFormat.h"
#include "training/widgets/u_List.h"

namespace uFormat {

bool BuildTrainingSetFromList(TStrArray2D& result)
{
    const TStrArray entries = frmList ? frmList->Entries() : TStrArray();
    const MergeOptions options = frmList ? frmList->Options() : MergeOptions();
    return BuildTrainingSet(entries, options, result);
}

}  // namespace uFormat
