#include "folder_discovery.h"
#include "candidate_list.h"

void discoverPluginFolders(CandidateList &list)
{
    (void)list;
}
