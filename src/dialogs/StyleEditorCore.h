#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TAutoList;
class THotKeyEditor;
class TStyle;
class TStyleList;

// What the style editor decides, without its widgets: the choices of its boxes, the
// changes of the working style, the format buttons and the checks of OK. Refusals and
// questions go through the message dialog.

inline constexpr int32_t MaxStyleNameLength = 255;

// Flags of the style editor.
enum TEditStyleFlags : int32_t
{
    esNewStyle = 1,            // caption "New Style"
    esBuiltInNameEditable = 2, // a built-in style's name may be changed (duplicate repair)
};

// An entry of the based-on or next-style box: its text and the style index it stands for
// (-1 "(None)").
struct TStyleChoice
{
    std::string Text;
    int32_t Value { -1 };
    bool operator==(const TStyleChoice&) const = default;
};

// What OK found.
enum class TStyleEditorCheck : uint8_t
{
    Accepted,
    NameRefused,   // the name box takes the focus
    HotKeyRefused, // the hot-key box gets back the key the style opened with, and the focus
};

class TStyleEditorCore
{
public:
    // style: the caller's working copy of the style at index of list (for a new style,
    // the index it will take). A copy without owner is given the list as owner.
    TStyleEditorCore(TStyle& style, TStyleList& list, int32_t index, int32_t flags);

    TStyle& Style() const { return m_style; }
    int32_t Index() const { return m_index; }
    std::string Caption() const;
    // Only for a style of the user's own, unless the flags allow a built-in one.
    bool NameEditable() const;
    // The first style of a list (the default style) is based on nothing.
    bool BasedOnEditable() const { return m_index != 0; }
    // "(None)" and every other style by display name, sorted.
    const std::vector<TStyleChoice>& BasedOnChoices() const { return m_basedOnChoices; }
    // Every style of the list, this one under its working name, sorted.
    const std::vector<TStyleChoice>& NextStyleChoices() const { return m_nextChoices; }
    // The positions in the boxes of the style's based-on and next style; -1 none.
    int32_t BasedOnPosition() const;
    int32_t NextStylePosition() const;
    std::string Description() const;
    uint32_t OpenedHotKey() const { return m_openedHotKey; }
    // The styles based on this one, directly or not.
    const std::vector<int32_t>& Derived() const { return m_derived; }

    // Both names take the text; the style's own next-style entry follows it.
    void SetName(const std::string& name);
    // Refuses a style derived from this one (with its message) and returns false.
    bool SetBasedOn(int32_t value);
    void SetNextStyle(int32_t value);
    void SetHotKey(uint32_t key);

    // The format buttons: whether the dialog is there, and running it on the working
    // style; true when the style changed.
    static bool CanEditFont();
    static bool CanEditParagraph();
    static bool CanEditTabs();
    static bool CanEditList();
    bool EditFont();
    bool EditParagraph();
    bool EditTabs();
    bool EditList();

    // The checks of OK, in order; the first failure says so and keeps the editor open.
    // key is the hot-key box's key. commandKeyReleased runs when a command gave up the key.
    TStyleEditorCheck CheckOk(uint32_t key, THotKeyEditor& hotKeys,
                              const std::function<void()>& commandKeyReleased = {});

private:
    void BuildNextChoices();
    // Another style of the list whose display name (or stored name) is the name; -1 none.
    int32_t OtherStyleNamed(const std::string& name, bool stored) const;

    TStyle& m_style;
    TStyleList& m_list;
    int32_t m_index { -1 };
    int32_t m_flags { 0 };
    uint32_t m_openedHotKey { 0 };
    std::vector<int32_t> m_derived;
    std::vector<TStyleChoice> m_basedOnChoices;
    std::vector<TStyleChoice> m_nextChoices;
};

// Copies of the levels of a document's lists, so that a cancelled editor can put back
// what its List button changed. Lists added meanwhile stay.
class TListLevelsBackup
{
public:
    explicit TListLevelsBackup(TStyleList& list);
    ~TListLevelsBackup();
    void Restore();

private:
    TStyleList& m_list;
    std::vector<std::pair<int32_t, std::unique_ptr<TAutoList>>> m_copies;
};

// Runs an editor on a copy of the style, whose owner is its list: OK (runDialog true)
// copies the result into style; otherwise style stays as it was and the document's list
// levels are put back.
bool RunStyleEditorSession(TStyle& style, const std::function<bool(TStyle& working)>& runDialog);
