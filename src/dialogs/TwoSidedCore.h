#pragma once

#include "output/PrintJob.h"

#include <cstdint>
#include <string>

// The rules of the two-sided printing wizard and of the prompt between the passes of
// manual two-sided printing, without their widgets. Texts use "\r" between paragraphs.

// Pictures of the wizard and the prompt, as codes of DrawDuplexPicture: bits 0-6 choose
// overlays of a printer, bits 5 and 6 the base with a filled output tray.
namespace DuplexPicture {
inline constexpr uint8_t PrintedFront = 1 << 0; // the sheet's upper side is printed
inline constexpr uint8_t PrintedBack = 1 << 1;  // its lower side is printed
inline constexpr uint8_t BlankUp = 1 << 2;      // the stack goes back blank side up
inline constexpr uint8_t BlankDown = 1 << 3;    // the stack goes back blank side down
inline constexpr uint8_t Stack = 1 << 4;        // a stack of sheets in the input tray
inline constexpr uint8_t OutputPrintedUp = 1 << 5;
inline constexpr uint8_t OutputSheet = 1 << 6; // a sheet lies in the output tray

inline constexpr uint8_t NonDuplex = PrintedFront;
inline constexpr uint8_t Duplex = PrintedFront | PrintedBack;
inline constexpr uint8_t PrintsToTop = PrintedFront;
inline constexpr uint8_t PrintsToBottom = PrintedBack;
inline constexpr uint8_t OutputTopPrinted = OutputSheet | OutputPrintedUp;
inline constexpr uint8_t OutputTopBlank = OutputSheet;
inline constexpr uint8_t PromptStep1 = Stack;
inline constexpr uint8_t PromptStep2Up = Stack | BlankUp;
inline constexpr uint8_t PromptStep2Down = Stack | BlankDown;
} // namespace DuplexPicture

// Bits of TTwoSidedInfo::Tray.
inline constexpr uint8_t TrayPrintsFront = 1 << 0;
inline constexpr uint8_t TrayOutputFaceUp = 1 << 1;

enum class TTwoSidedPage : uint8_t
{
    Main,       // duplex printer or not
    NonDuplex1, // which side of an input sheet is printed
    NonDuplex2, // which way up sheets arrive
    Duplex,     // book or tablet binding
};

// The wizard's pages and answers: Next walks from the first question to the last, where
// it finishes; Back returns one step.
class TTwoSidedWizard
{
public:
    explicit TTwoSidedWizard(const TTwoSidedInfo& info) : m_info(info) {}

    TTwoSidedPage Page() const { return m_page; }
    const TTwoSidedInfo& Info() const { return m_info; }

    // True when it finished the wizard (the last page's Next reads "OK").
    bool Next();
    void Back();

    bool BackEnabled() const { return m_page != TTwoSidedPage::Main; }
    std::string NextCaption() const;
    std::string MainText() const;

    bool IsDuplex() const { return m_info.Duplex != 0; }
    bool PrintsOnFront() const { return (m_info.Tray & TrayPrintsFront) != 0; }
    bool OutputPrintedSideUp() const { return (m_info.Tray & TrayOutputFaceUp) != 0; }
    bool IsTablet() const { return m_info.Binding != 0; }

    void SetDuplex(bool duplex) { m_info.Duplex = duplex ? 1 : 0; }
    void SetPrintsOnFront(bool front) { SetTrayBit(TrayPrintsFront, front); }
    void SetOutputPrintedSideUp(bool up) { SetTrayBit(TrayOutputFaceUp, up); }
    void SetTablet(bool tablet) { m_info.Binding = tablet ? 1 : 0; }

private:
    void SetTrayBit(uint8_t bit, bool on);

    TTwoSidedInfo m_info;
    TTwoSidedPage m_page { TTwoSidedPage::Main };
};

std::string TwoSidedWizardCaption(const std::string& printer);
// The wizard's answer texts, and the test it suggests for telling the input side.
extern const char* const NonDuplexText;
extern const char* const DuplexText;
extern const char* const PrintsToTopText;
extern const char* const PrintsToBottomText;
extern const char* const OutputTopPrintedText;
extern const char* const OutputTopBlankText;
extern const char* const BookBindingText;
extern const char* const TabletBindingText;
extern const char* const PrinterSideTestText;
// What the print dialog says before it asks for a printer's answers the first time.
std::string MissingTwoSidedInfoText(const std::string& printer);

// The prompt between the passes.
std::string TwoSidedPromptCaption(const std::string& printer);
std::string TwoSidedPromptStep1Text(int32_t sheets);
// How the printed sheets go back: one sheet or a stack, blank side up or down.
std::string TwoSidedPromptStep2Text(int32_t sheets, const TTwoSidedInfo& info);
uint8_t TwoSidedPromptStep2Picture(const TTwoSidedInfo& info);
extern const char* const TwoSidedPromptTipText;
