#pragma once

#include <cstdint>

// The user's system colours, in place of GetSysColor. Numbers are the Windows system
// colour indexes that settings and colour tables store.
enum TSystemColor : int32_t
{
    scWindow = 5,     // background of text areas
    scWindowText = 8, // text in text areas
    scButtonShadow = 16,
    scButtonHighlight = 20,
};

// The colour (0x00BBGGRR) of a system colour now: from the GUI's palette while one
// exists, else black text on white with grey and white button edges. Other indexes
// give the text colour.
int32_t GetSystemColor(int32_t index);
