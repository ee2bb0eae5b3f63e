#include "model/AutoList.h"

const TListLevel* TAutoList::Level(int32_t level) const
{
    if (SingleLevel)
        return &Levels[0];
    if (level < 0 || level >= ListLevelCount)
        return nullptr;
    return &Levels[static_cast<size_t>(level)];
}

bool TAutoList::LevelIsBullet(int32_t level) const
{
    const TListLevel* record = Level(level);
    return record && record->NumberingType >= FirstBulletType &&
           record->NumberingType < NoNumberingType;
}

bool TAutoList::LevelIsNumbered(int32_t level) const
{
    const TListLevel* record = Level(level);
    return record &&
           (record->NumberingType < FirstBulletType || record->NumberingType == NoNumberingType);
}
