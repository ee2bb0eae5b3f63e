#pragma once

#include "support/PictureFiles.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

// A small RTF document for the previews: a title, a heading, a paragraph and a picture
// much wider than a preview, with a title and an author in its information.
inline std::string PreviewFixtureRtf(const std::string& scratchPng)
{
    // A 400 x 100 gradient, stretched to 8 inches wide.
    WriteTestPng(scratchPng, MakeTestBitmap(400, 100, [](int32_t x, int32_t y) {
                     return static_cast<uint32_t>((x * 255 / 400) << 16 | (y * 2) << 8 | 0x80);
                 }));
    std::ifstream in(scratchPng, std::ios::binary);
    const std::string png((std::istreambuf_iterator<char>(in)), {});
    static const char hex[] = "0123456789abcdef";
    std::string pict;
    for (const char byte : png) {
        pict += hex[static_cast<uint8_t>(byte) >> 4];
        pict += hex[static_cast<uint8_t>(byte) & 15];
    }
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New "
           "Roman;}}{\\colortbl;\\red0\\green0\\blue160;}"
           "{\\info{\\title Harbour Report}{\\author Ada Quay}}\n"
           "\\pard\\qc\\f0\\fs44\\b\\cf1 Harbour Report\\b0\\cf0\\par\n"
           "\\pard\\f0\\fs30\\b Arrivals in spring\\b0\\par\n"
           "\\pard\\f1\\fs24 The first ships came in early March, carrying timber, salt and "
           "letters from the southern ports. The pier was repaired twice before the summer, "
           "and the new crane lifted its first load in May.\\par\n"
           "\\pard{\\pict\\pngblip\\picw400\\pich100\\picwgoal11520\\pichgoal2880 " +
           pict + "}\\par\n}";
}
