#pragma once

#include "model/Formats.h"
#include "platform/Region.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

class TDeviceContext;
class TDoc;
class TSettingsStorage;
class TStyle;

// The setting that holds the palette's document as RTF; empty while the defaults are in use.
inline constexpr char FormatPaletteSetting[] = "FormatPalette";
// The longest name an entry may carry.
inline constexpr int32_t MaxFormatNameLength = 255;
// The sizes (half points) a sample is drawn within, so that every row stays readable.
inline constexpr int32_t SampleSizeMin = 8;
inline constexpr int32_t SampleSizeMax = 28;
inline constexpr int32_t SampleSizeDefault = 22;
// Where the sample's text starts from the left of its rectangle, and the room a sample
// asks for beyond its text.
inline constexpr int32_t SampleTextInset = 10;

// The Format Palette: named formats kept as the styles of a hidden document. Entry k
// (from 1) is style k; style 0 ("Normal") is no entry.
class TFormatPalette
{
public:
    // An empty palette (no entry); LoadStored or LoadDefaults fill it.
    TFormatPalette();
    ~TFormatPalette();
    TFormatPalette(const TFormatPalette&) = delete;
    TFormatPalette& operator=(const TFormatPalette&) = delete;

    // The stored palette (RTF); false, and the palette empty, when it cannot be read.
    bool LoadStored(std::span<const uint8_t> rtf);
    // The program's own palette; clears the changed flag.
    void LoadDefaults();
    // Writes the palette as the "FormatPalette" long string at the settings' root, empty
    // while it holds the defaults unchanged.
    void Save(TSettingsStorage& store) const;

    TDoc& Document() { return *m_doc; }
    int32_t EntryCount() const;
    // Entry k from 1; nullptr outside the palette.
    TStyle* Entry(int32_t entry);
    const TStyle* Entry(int32_t entry) const;

    // Set by every edit; cleared when the defaults are loaded.
    bool Changed() const { return m_changed; }
    // Notes an edit: the palette is changed and every cached sample is stale.
    void MarkChanged();
    // Grows on every change of the entries or of what their samples show.
    uint32_t Version() const { return m_version; }
    void MarkSamplesStale() { ++m_version; }

    // Appends an empty entry, with the character format when one is given, named
    // "Format n" with the smallest free n; returns the new entry.
    int32_t AddEntry(const TCharFormat* format);
    void DeleteEntry(int32_t entry);
    // Moves the entry to the place of another; false when either is no entry.
    bool MoveEntry(int32_t from, int32_t to);
    // Why the entry may not take the name (a message for the user); empty when it may.
    std::string NameRefusal(int32_t entry, std::string_view name) const;

    // Whether the copied format (the Format Brush's) is exactly the entry's.
    bool IsBrushFormat(int32_t entry) const;

    // The text a sample shows: the name, with the hot key when asked and set.
    std::string SampleText(int32_t entry, bool showHotKey) const;
    // The width (pixels at the zoom) the entry's sample needs.
    int32_t SampleWidth(int32_t entry, bool showHotKey, int32_t zoom = 100) const;
    struct TSampleLook
    {
        bool ShowHotKey { false };
        bool BrushMark { false };
        bool Highlight { false };
        int32_t HighlightInset { 0 };
        int32_t Zoom { 100 };
    };
    // Draws the entry as a sample into the rectangle.
    void DrawItem(int32_t entry, TDeviceContext& dc, const TPixelRect& rect,
                  const TSampleLook& look) const;

private:
    void Reset();

    std::unique_ptr<TDoc> m_doc;
    bool m_changed { true };
    uint32_t m_version { 0 };
};

// The character format a sample is drawn in: the default format in the default font at
// 11 points, the entry's set fields over it, no symbol font, the size kept readable.
TCharFormat SampleCharFormat(const TCharFormat& entryFormat);

// The one palette, made on first use from the settings (the defaults when there are none,
// when they cannot be read or when settings are not to be loaded); it registers its save.
TFormatPalette& GetFormatPalette();
// nullptr while no one has needed the palette.
TFormatPalette* ExistingFormatPalette();
// Frees the palette (at shut-down, after the options were saved; tests).
void FreeFormatPalette();

// --- What the page and the commands do with the palette ------------------------------

// The page's list as the commands see it: row r shows entry r + 1. The highlight may
// rest on row 0 of an empty list; then no entry command does anything.
class TFormatPalPage
{
public:
    int32_t HighlightedRow() const { return m_row; }
    void SetHighlightedRow(int32_t row) { m_row = row; }
    // The highlighted entry; 0 when the highlighted row has none.
    int32_t HighlightedEntry() const;

    // 15800 and the Format Picker: a new entry, highlighted.
    void AddFormat(const TCharFormat* format);
    // 15820, after the user's confirmation.
    void DeleteEntry();
    // 15825, after the user's confirmation.
    void RestoreDefaults();
    // 15811-15814 on the highlighted entry; true when it changed.
    bool EditEntry(int32_t commandId);
    // The move buttons: delta -1 up, +1 down; true when the entry moved.
    bool MoveHighlighted(int32_t delta);
    // The rename check run by the prompt: refuses with a message and keeps it open.
    bool AcceptName(int32_t entry, const std::string& name) const;

    // Runs one of the page's commands (15800, 15811-15814, 15820, 15825, 15830, 15835).
    void RunCommand(int32_t commandId);

    // The hot-key dialog for 15814, installed by the windows: edits the key under the
    // caption, true on OK.
    std::function<bool(uint32_t& key, const std::string& caption)> HotKeyEditor;

private:
    void AfterListChange(int32_t row);

    int32_t m_row { 0 };
};
TFormatPalPage& GetFormatPalPage();

// Applies the entry to the selection of the active document: its formats become the
// copied formats and the copied format is applied.
void ApplyFormatPaletteEntry(int32_t entry);
// Switches the Format Brush on when needed and loads the entry into it.
void LoadFormatPaletteEntryIntoBrush(int32_t entry);
// A hot key or a toolbar button of an entry: applied with a selection and without the
// brush, else loaded into the brush.
void UseFormatPaletteEntry(int32_t entry);
// Gives the active document's window the focus.
void FocusDocumentWindow();
// The entry that carries the hot key, 0 for none (the palette made when needed).
int32_t FormatPaletteEntryOfKey(uint32_t key);
