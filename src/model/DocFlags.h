#pragma once

// Numbers of the document's state flags, generated from DocFlags.def so that every
// number has its names in one list. The enum is unscoped so that call sites read
// `Flag(dfHidden)`; TDoc's flag methods take it, so a bare number does not compile.
enum TDocFlag : int
{
#define DOC_FLAG(number, name, why) name = number,
#define DOC_FLAG_ALIAS(number, name, primary, why) name = number,
#include "model/DocFlags.def"
#undef DOC_FLAG
#undef DOC_FLAG_ALIAS
};
inline constexpr int DocFlagCount = 172;

// One line of DocFlags.def.
struct TDocFlagEntry
{
    TDocFlag Flag {};
    bool Alias { false }; // shares the number of the entry before it
};

inline constexpr TDocFlagEntry DocFlagEntries[] = {
#define DOC_FLAG(number, name, why) { name, false },
#define DOC_FLAG_ALIAS(number, name, primary, why) { name, true },
#include "model/DocFlags.def"
#undef DOC_FLAG
#undef DOC_FLAG_ALIAS
};

// An alias names the entry it shares its number with.
#define DOC_FLAG(number, name, why)
#define DOC_FLAG_ALIAS(number, name, primary, why)                                                 \
    static_assert(name == primary, #name " must carry the number of " #primary);
#include "model/DocFlags.def"
#undef DOC_FLAG
#undef DOC_FLAG_ALIAS

// Every number indexes TDoc::Flags, rises along the list and appears a second time only
// on an alias line.
static_assert(
    [] {
        int previous = -1;
        for (const TDocFlagEntry& entry : DocFlagEntries) {
            const int number = entry.Flag;
            if (number < 0 || number >= DocFlagCount)
                return false;
            if (entry.Alias ? number != previous : number <= previous)
                return false;
            previous = number;
        }
        return true;
    }(),
    "DocFlags.def: numbers rise, stay below DocFlagCount and repeat only on alias lines");
