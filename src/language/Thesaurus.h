#pragma once

#include <string>

// The thesaurus lies outside the program: an optional provider, installed when one is
// available, looks words up in its own modal window. Without one the thesaurus command
// is disabled.
class TThesaurusProvider
{
public:
    // The longest result the provider may hand back, in UTF-16 units.
    static constexpr size_t MaxResultLength = 255;

    virtual ~TThesaurusProvider() = default;
    // Shows the provider's window for the word and waits for it. Returns false when the
    // window could not run; otherwise found tells whether the user chose a word, and
    // result holds it (possibly padded with blanks or cut by a zero).
    virtual bool ShowModalWordWeb(const std::u16string& word, std::u16string& result,
                                  bool& found) = 0;
};

// The installed provider, or nullptr. Not owned.
TThesaurusProvider* GetThesaurusProvider();
// nullptr takes the provider away.
void SetThesaurusProvider(TThesaurusProvider* provider);
bool IsThesaurusLoaded();

// Whether the thesaurus command waits for the provider's window.
bool IsThesaurusRunning();
void SetThesaurusRunning(bool running);
