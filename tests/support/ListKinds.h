#pragma once

#include "io/ListGallery.h"
#include "model/AutoList.h"

#include <cstdint>
#include <memory>
#include <string>

// A plain list of a gallery kind: bullets, or numbers with the level's own number and a
// full stop, every level starting at start.
inline std::unique_ptr<TAutoList> ListOfKind(int32_t kind, int32_t start = 1)
{
    auto list = std::make_unique<TAutoList>();
    list->SingleLevel = kind == glOutline ? 0 : 1;
    for (int32_t i = 0; i < ListLevelCount; ++i) {
        TListLevel& level = list->Levels[static_cast<size_t>(i)];
        level.NumberingType = kind == glBulleted ? FirstBulletType : 0;
        level.StartNumber = start;
        level.LevelText = kind == glBulleted ? std::u16string(1, u'\u2022')
                                             : std::u16string { static_cast<char16_t>(i), u'.' };
    }
    return list;
}
