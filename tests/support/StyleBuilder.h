#pragma once

#include "model/Style.h"
#include "model/StyleList.h"

#include <cstdint>
#include <memory>
#include <string>

// Appends a style of the user's own that sets nothing; both its names are name.
inline TStyle& AddStyle(TStyleList& list, const std::string& name, int32_t basedOn = -1,
                        int32_t nextStyle = -1)
{
    auto style = std::make_unique<TStyle>();
    style->Name = name;
    style->DisplayName = name;
    style->BasedOn = basedOn;
    style->NextStyle = nextStyle;
    return list[list.Add(std::move(style))];
}
