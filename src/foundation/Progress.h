#pragma once

#include <cstdint>
#include <string>

// The progress bar of long steps. Low-level code (archive reading, colour reduction...)
// reports its progress here; the main window shows it and installs itself at start-up.
class TProgressServices
{
public:
    virtual ~TProgressServices() = default;

    // BeginProgress marks progress as shown until EndProgress.
    virtual bool IsProgressShown() const { return false; }
    virtual void BeginProgress(int32_t /*maximum*/, const std::string& /*text*/) {}
    virtual void SetProgressPosition(int32_t /*position*/) {}
    virtual void EndProgress() {}
};

// The installed progress display, or nullptr while there is none.
TProgressServices* GetProgress();
void SetProgress(TProgressServices* progress);
