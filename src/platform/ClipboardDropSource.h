#pragma once

#include "platform/ClipboardSource.h"

#include <memory>

class QMimeData;

// The data of a drag and drop as a clipboard source, for the drop target to hand to the
// clipboard manager while the drag is over its window. The data stay the caller's and
// must outlive the source.
std::unique_ptr<TClipboardSource> MakeDropSource(const QMimeData& data);
