#pragma once

#include <string>

class TSettingsStorage;

// The settings kept with the options that belong to parts of the program above them: the
// document dispatcher's recent-file lists, the open documents to reopen, its templates
// folder, and the colour scheme that takes effect once read. Those parts install it at
// start-up; without it there are no such lists, no open documents and no templates
// folder, and the colours are only read.
class TDocumentSettings
{
public:
    virtual ~TDocumentSettings() = default;

    // The recent-file lists, each in its own section.
    virtual void LoadRecentFiles(TSettingsStorage& /*store*/) {}
    virtual void SaveRecentFiles(TSettingsStorage& /*store*/) const {}
    // The open documents to reopen at the next start (JoinStoredPaths), and the one of them
    // to activate (a stored path); empty when there are none.
    virtual std::string DocsToReload() const { return {}; }
    virtual std::string DocToActivate() const { return {}; }
    // The templates folder with a trailing separator; empty when there is none yet.
    virtual std::string TemplatesFolder() const { return {}; }
    // The program's colour scheme options were just read: they take effect.
    virtual void ColorSchemeLoaded() {}
};

// The installed settings, or a default one that owns nothing.
TDocumentSettings& GetDocumentSettings();
// nullptr: the default.
void SetDocumentSettings(TDocumentSettings* settings);
