#include "platform/FontMatching.h"

#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

// Which installed face shows a character that a font's own face lacks. The configuration
// sorts the installed faces once per face and style; a character then takes the first of
// them that has it, and its block of characters remembers the choice, so that the
// neighbours of a character come from the same face wherever it has them.

namespace {

// Characters are grouped in blocks of 256 code points.
constexpr int BlockShift = 8;
// The configuration's map of a face's characters and the face's own rarely disagree; when
// they do for this many faces in a row the character is taken as shown by none, so that a
// character costs a bounded amount of work however many faces claim it.
constexpr int MaxFacesTried = 8;

struct TStyleKey
{
    std::string Path;
    int32_t FaceIndex { 0 };
    int32_t Weight { 400 };
    bool Italic { false };

    bool operator<(const TStyleKey& other) const
    {
        return std::tie(Path, FaceIndex, Weight, Italic) <
               std::tie(other.Path, other.FaceIndex, other.Weight, other.Italic);
    }
};

struct TStyleFallback
{
    explicit TStyleFallback(const TFontQuery& query) : Candidates(query) {}

    TFallbackCandidates Candidates;
    // The faces chosen for each block, in the order they were first chosen.
    std::unordered_map<char32_t, std::vector<int32_t>> BlockFaces;
};

// Every face chosen for any style, each once: fonts keep their fallback fonts by index.
std::vector<TFontMatch>& ChosenFaces()
{
    static std::vector<TFontMatch> faces;
    return faces;
}

int32_t IndexOfFace(const TFontMatch& match)
{
    std::vector<TFontMatch>& faces = ChosenFaces();
    for (size_t i = 0; i < faces.size(); ++i) {
        const TFontMatch& face = faces[i];
        if (face.File == match.File && face.Embolden == match.Embolden &&
            face.Oblique == match.Oblique)
            return static_cast<int32_t>(i);
    }
    faces.push_back(match);
    return static_cast<int32_t>(faces.size() - 1);
}

TStyleFallback& StyleFallback(const TFontFileRef& file, const TFontQuery& style)
{
    static std::map<TStyleKey, std::unique_ptr<TStyleFallback>> styles;
    std::unique_ptr<TStyleFallback>& entry =
        styles[TStyleKey { file.Path, file.FaceIndex, style.Weight, style.Italic }];
    if (!entry)
        entry = std::make_unique<TStyleFallback>(style);
    return *entry;
}

// Pictographs look as they are meant to in colour; other symbols take the style's order.
bool PrefersColor(char32_t c)
{
    return c >= 0x1F000 && c <= 0x1FAFF;
}

} // namespace

int32_t ChooseFallbackFace(const TFontFileRef& file, const TFontQuery& style, char32_t c)
{
    TStyleFallback& fallback = StyleFallback(file, style);
    std::vector<int32_t>& blockFaces = fallback.BlockFaces[c >> BlockShift];
    for (const int32_t index : blockFaces) {
        if (FaceHasChar(ChosenFaces()[static_cast<size_t>(index)].File, c))
            return index;
    }
    const TFallbackCandidates& candidates = fallback.Candidates;
    if (!candidates.AnyCovers(c))
        return -1;
    int tried = 0;
    for (const bool colorOnly : { PrefersColor(c), false }) {
        for (size_t i = 0; i < candidates.Count(); ++i) {
            if ((colorOnly && !candidates.IsColor(i)) || !candidates.Covers(i, c))
                continue;
            if (++tried > MaxFacesTried)
                return -1;
            const TFontMatch match = candidates.Match(i);
            // The configuration's map and the face's own may disagree; the face decides.
            if (match.File == file || !FaceHasChar(match.File, c))
                continue;
            const int32_t index = IndexOfFace(match);
            blockFaces.push_back(index);
            return index;
        }
        if (!colorOnly)
            break;
    }
    return -1;
}

const TFontMatch& FallbackFace(int32_t index)
{
    return ChosenFaces().at(static_cast<size_t>(index));
}
