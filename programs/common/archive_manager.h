// KOLT's commands over the archive list: a person edited in KOLB's form, deleted after a
// question into UTIL\DELETED (never erased), the deleted persons shown and restored under
// their old names or the next free ones. Each command says on the list what it did.
#pragma once

#include "programs/common/archive_list.h"

namespace zodrin::modules {

// Carries out Edit, Delete, Restore or ToggleDeleted on the view (read again afterwards);
// false for any other action.
bool runArchiveCommand(ListAction action, ArchiveView& view, ArchiveScreen& screen);

}  // namespace zodrin::modules
