#pragma once

#include <vector>

class TDocObject;
class TDocObjFormatParams;

// The "Picture" dialog on the selected pictures and copies of their formats, one per
// picture; true on OK with the edited copies.
// Stand-in until the dialog is built: cancelled.
bool EditPictureFormat(const std::vector<TDocObject*>& objects,
                       std::vector<TDocObjFormatParams>& formats);
