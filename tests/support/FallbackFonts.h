#pragma once

#include <fontconfig/fontconfig.h>
#include <initializer_list>
#include <memory>
#include <string>

// The faces the setup installs to show what Latin faces lack, asked of the font
// configuration directly rather than through the code under test: a test of those
// characters skips with this message only on a machine that lacks one of them.
// Empty when all are installed.
inline std::string MissingFallbackFonts()
{
    struct TFace
    {
        const char* Family;
        const char* Package;
    };
    std::string missing;
    for (const TFace& face : std::initializer_list<TFace> {
             { "Noto Sans CJK SC", "fonts-noto-cjk" },
             { "Noto Color Emoji", "fonts-noto-color-emoji" },
             { "DejaVu Sans", "fonts-dejavu-core" },
         }) {
        const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(
            FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, face.Family, nullptr),
            FcPatternDestroy);
        const std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> objects(
            FcObjectSetBuild(FC_FILE, nullptr), FcObjectSetDestroy);
        const std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> fonts(
            pattern && objects ? FcFontList(nullptr, pattern.get(), objects.get()) : nullptr,
            FcFontSetDestroy);
        if (!fonts || fonts->nfont == 0)
            missing +=
                std::string(missing.empty() ? "" : ", ") + face.Family + " (" + face.Package + ")";
    }
    return missing.empty() ? missing
                           : "not installed: " + missing + "; scripts/setup installs these fonts";
}
