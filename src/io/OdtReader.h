#pragma once

// The ODT reader: one object per read holds everything a read of an OpenDocument text
// package needs besides the open routine's shared state, so that nothing survives the
// read or its failure. Its methods live in one file per concern:
//   OdtReader.cpp  the entry: members, settings, properties, the end of the read;
//   OdtBody.cpp    the body walker, paragraphs, spans, text, links, frames, bookmarks;
//   OdtStyles.cpp  styles, OdtProperties.cpp their formatting properties;
//   OdtLists.cpp   lists and outline numbering;
//   OdtPages.cpp   page layouts, master pages, sections and tables;
//   OdtFields.cpp  notes and fields.
// Names, units and values of the format are in io/OdfValues.h.

#include "formats/Xml.h"
#include "io/OdfValues.h"
#include "model/Formats.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class TAutoList;
struct TListLevel;
class TDoc;
class TDocPicture;
class TField;
class TPar;
class TSection;
class TStyle;
class TStyleList;
struct TOpenState;

// What the text being read belongs to.
enum class TOdtContext : uint8_t
{
    MainText,
    Footnote,
    Endnote,
    HeaderFooter,
};

class TOdtReader
{
public:
    explicit TOdtReader(TOpenState& state);
    ~TOdtReader();
    TOdtReader(const TOdtReader&) = delete;
    TOdtReader& operator=(const TOdtReader&) = delete;

    // Reads the package of the reading state into its document; false when the package
    // holds no "content.xml". Damaged members (bad deflate data, nesting too deep) throw,
    // and the caller reports the file as unreadable.
    bool Read();

    // --- The entry (OdtReader.cpp) ----------------------------------------------------
    // The root of a member loaded as an XML tree, kept until the read ends; EmptyXmlNode()
    // for a member the package lacks. Throws for damaged data.
    const TXML& LoadOdtMember(const std::string& member, bool mixedContent);
    // Zoom and "TabsRelativeToIndent" from "settings.xml".
    void ReadOdtSettings();
    // Title, subject, authors, keywords and the three times from "meta.xml".
    void ReadOdtMeta();
    // A body that ends with a section break ends with a paragraph mark instead, and its
    // empty last section goes.
    void DropTrailingSection();
    // The first child of parent of that element name whose "style:name" is name;
    // EmptyXmlNode() for none or an empty name. Each parent's children are indexed once, as files hold
    // thousands of automatic styles and lists and fonts look theirs up by name.
    const TXML& FindOdtNamedChild(const TXML& parent, std::string_view element,
                                  std::string_view name);

    // --- Body text (OdtBody.cpp) ------------------------------------------------------
    // Handles each child of the element in document order.
    void WalkOdtElements(const TXML& element);
    // One "text:p" or "text:h".
    void ReadOdtParagraph(const TXML& element);
    // Character data into the current paragraph: white space collapsed, characters no
    // code page holds as special characters or Unicode items.
    void AppendOdtText(std::u16string_view text);
    // The attribute tags that bring the current paragraph to the span format.
    void EmitOdtCharFormat();
    // A one-position item: a tag of that kind and value, and its character code.
    void AppendOdtItem(int kind, int32_t value, uint8_t code);
    // A tag that takes no position (field starts and ends, character attributes).
    void AppendOdtZeroWidthTag(int kind, int32_t value);
    // Finishes the current paragraph with a mark and opens the next one.
    void FinishOdtParagraph();
    // The field's end tag: in the current paragraph, or, when that holds nothing yet and
    // the field does not start there, at the end of the paragraph before.
    void AppendOdtFieldEnd(const TField& field);
    // Bookmarks that never ended, and fields left open, end with the text.
    void CloseOdtFieldsLeftOpen();

    // --- Styles and formatting properties (OdtStyles.cpp) -----------------------------
    // The default style, common and automatic styles and the outline style, resolved.
    void ReadOdtStyles();
    // The index in styles of the last style whose import name is name; -1 for none or
    // an empty name. With mayPrefix, inside headers and footers the name is looked up as
    // an automatic style of "styles.xml".
    int32_t FindOdtStyle(const TStyleList& styles, bool mayPrefix, std::u16string_view name) const;
    // Where a "style:style" element stands: among the common styles, or among the
    // automatic styles of "content.xml" or of "styles.xml" (whose names take a prefix).
    enum class TOdtStyleOrigin : uint8_t
    {
        Common,
        ContentAutomatic,
        StylesAutomatic,
    };
    // One "style:style" of family "paragraph" or "text" into the list its family and
    // origin choose, with its own formats; nothing for other families or without a name.
    void ReadOdtStyle(const TXML& element, TOdtStyleOrigin origin);
    // The attributes of one property element into the two formats, each by its name
    // whatever the element; the tab stops of its "style:tab-stops". Fields it does not
    // name stay as they are. A percentage font size is stored as minus the percentage.
    void ReadOdfProperties(const TXML& element, TParFormat& parFormat, TCharFormat& charFormat);
    // With tabs relative to the indent, the format's tab stops moved by its left indent.
    void ShiftTabsByIndent(TParFormat& format);
    // A size as read (minus a percentage for a percentage) against the size it inherits:
    // half points within the import limits; NotSet and sizes in half points stay.
    static int32_t ResolveOdfFontSize(int32_t size, int32_t inheritedSize);
    // A text style's set fields over the format of the text it applies to; its percentage
    // size (kept in its resolved format) scales the format's size.
    static void ApplyOdtTextStyle(TCharFormat& format, const TStyle& style);

    // --- Lists (OdtLists.cpp) ---------------------------------------------------------
    void ReadOdtList(const TXML& element);
    void ReadOdtListItem(const TXML& element);
    void ReadOdtListHeader(const TXML& element);
    // A paragraph about to be read takes its list, level and indents from the list
    // state; styleLeftIndent is the left indent its style sets itself (NotSet: none).
    void ApplyOdtListState(TParFormat& format, int32_t styleLeftIndent);
    // The outline style of "styles.xml", which numbers headings: the last step of reading
    // the styles.
    void ReadOdtOutlineStyle();
    // The level styles of a list style or the outline style into the list's levels.
    void ReadOdtListLevelStyles(TAutoList& list, const TXML& listStyle);
    // "style:list-level-properties": the level's indents and what follows its label.
    void ReadOdfListLevelProperties(const TXML& element, TListLevel& level);

    // --- Pages, sections and tables (OdtPages.cpp) ------------------------------------
    // The master page a paragraph of that style starts, applied before its text.
    void ApplyOdtMasterPageAtParagraph(const TStyle* style, const TParFormat& format);
    // "text:section": section breaks and columns around its content.
    void ReadOdtSection(const TXML& element);
    // "table:table" and its rows, cells and columns: a master page the table's style
    // names, then the cells' paragraphs one after the other.
    void ReadOdtTableElement(const TXML& element);
    // Fills a section from the master page of that name: headers and footers (unless a
    // fragment is read), page size, margins, orientation, page numbering and columns.
    void ApplyOdtMasterPage(std::u16string_view name, TSection& section);
    // One header or footer element of a master page into the section's slot; a missing
    // one where the previous section has one gives an empty one, so that it does not
    // carry over.
    void ReadOdtHeaderFooter(const TXML& element, int slot, TSection& section,
                             const TSection* previous);
    // The "style:columns" of a properties element into the section's format, measured
    // against its page: read the page layout first.
    void ReadOdfColumns(const TXML& properties, TSection& section);

    // --- Notes and fields (OdtFields.cpp) ---------------------------------------------
    // The notes configuration of "styles.xml": the first step of reading the styles.
    void ReadOdtNotesConfiguration();
    // "text:note": noteClass 1 footnote, 2 endnote.
    void ReadOdtNote(const TXML& element, int noteClass);
    // The field elements (page numbers, dates, document properties, chapters, tables of
    // contents): a field with the shown text as its result.
    void ReadOdtField(const TXML& element, TOdfKeyword keyword);
    // After the body: links of tables of contents tied to headings, chapter fields.
    void BindOdtOutlineLinks();
    void FixOdtChapterFields();

private:
    // The citation of a note's reference: the automatic note number, or the label the
    // file gives ("?" for an empty one).
    void AppendOdtNoteCitation(const TXML& citation, bool automatic);
    // The note's body read into paragraphs of their own, which it returns: the first
    // starts with the note text field and the citation, the last ends the field.
    std::vector<TPar*> ReadOdtNoteStory(const TXML& note, TField& noteText, bool automatic,
                                        TOdtContext context);
    void WriteOdtNotePrefix(const TField& noteText, const TXML& citation, bool automatic);
    void EndOdtNoteStory(const TField& noteText);
    // A field of kind 0 of that type, named by the type's keyword, whose start tag is
    // written; its result and end tag are FinishOdtField's.
    TField* StartOdtField(uint8_t type);
    // The element's children as the field's result (one blank for none), then its end.
    void FinishOdtField(const TXML& element, TField& field);
    void ReadOdtSimpleField(const TXML& element, uint8_t type);
    // A number field keeps its number format as a switch.
    void ReadOdtNumberField(const TXML& element, uint8_t type);
    // A date or time field keeps its data style's picture as a switch.
    void ReadOdtDateField(const TXML& element, uint8_t type);
    void ReadOdtTableOfContents(const TXML& element);

private:
    // The walker's dispatch, spans, spaces, breaks, links, frames and bookmarks
    // (OdtBody.cpp).
    void ReadOdtElement(const TXML& child);
    // Elements whose content is read as plain text: the value a field of another
    // program last showed, index entries, sender data.
    static bool WalksThrough(TOdfKeyword keyword);
    // A paragraph's style by name: a common style, else an automatic one, else the
    // document's first style; nullptr when the document has no styles.
    const TStyle* ParagraphStyleOf(std::u16string_view name) const;
    // Characters as they are, no white space collapsed.
    void AppendOdtCharacters(std::u16string_view text);
    void ReadOdtSpan(const TXML& element);
    void ReadOdtSpaces(const TXML& element);
    void ReadOdtLineBreak();
    // Whether the current paragraph holds a tab item yet.
    bool CurrentParagraphHasTab();
    void ReadOdtHyperlink(const TXML& element);
    void ReadOdtFrame(const TXML& element);
    void ReadOdtBookmark(const TXML& element, TOdfKeyword kind);
    // A new bookmark field of that name; nullptr when the document has one of the name.
    TField* AddOdtBookmark(const std::u16string& name);
    void EndOdtBookmark(const std::u16string& name);
    // The picture of a package member; nullptr when there is none.
    TDocPicture* LoadOdtPicture(std::string_view reference);
    void ReadOdtDeferredElements();
    void AppendOdtCodePageRun(std::u16string_view text, std::string_view bytes, size_t start,
                              size_t end);
    void AppendOdtSpecialChar(uint8_t code);
    TPar& CurrentParagraph() const;
    // The paragraph before the current one in the list being filled; nullptr for none.
    TPar* PreviousParagraph() const;
    void UpdateWalkProgress(int64_t read, int64_t count);

    // --- The reading state of one read ------------------------------------------------
    TOpenState& m_state;
    TDoc& m_doc;

    // The roots of "content.xml" and "styles.xml" (EmptyXmlNode() when missing), and
    // every tree loaded, freed with the reader.
    const TXML* m_contentRoot;
    const TXML* m_stylesRoot;
    std::vector<TXmlTree> m_loadedTrees;
    // The children of each parent FindOdtNamedChild looked into, by element and style name.
    std::unordered_map<const TXML*, std::unordered_map<std::string, const TXML*>> m_namedChildren;

    TOdtContext m_context { TOdtContext::MainText };
    // Tab stops count from the paragraph's indent ("TabsRelativeToIndent").
    bool m_tabsRelativeToIndent { true };
    // The automatic styles of both members; paragraphs take their resolved formats, the
    // styles themselves are not kept.
    std::unique_ptr<TStyleList> m_autoParagraphStyles;
    std::unique_ptr<TStyleList> m_autoTextStyles;

    // True while the children of a paragraph or heading are walked.
    bool m_insideParagraph { false };
    // Paragraphs, headings and lists met inside a paragraph (a text box's), read after
    // it; and whether they are being read.
    std::vector<const TXML*> m_deferredElements;
    bool m_processingDeferred { false };

    // The code-page runs of the text being converted, kept for their buffers.
    std::vector<int32_t> m_runEnds;
    std::vector<int32_t> m_runCodePages;

    // The character format in force at the current point of the text, the format of the
    // current paragraph's style, and what the tags of the current paragraph have put in
    // force so far (reset at every paragraph; saved around notes and master pages).
    TCharFormat m_spanFormat { DefaultCharFormat() };
    TCharFormat m_paragraphCharFormat { DefaultCharFormat() };
    TCharFormat m_lastWrittenFormat { DefaultCharFormat() };

    // The content and class bytes that start the first paragraph of a note body.
    std::string m_notePrefixContent;
    std::string m_notePrefixCodes;
    bool m_notePrefixPending { false };

    // List state: the list the items being read number in (none: nullptr), the nesting
    // depth (-1 outside lists), whether the next paragraph starts a numbered item, and
    // whether the items are list headers.
    TAutoList* m_currentList { nullptr };
    int32_t m_listDepth { -1 };
    bool m_itemPending { false };
    bool m_listHeader { false };

    // The master page to apply at the next paragraph; empty for none.
    std::u16string m_pendingMasterPage;

    // The nesting depth of the body walker: the walk over the children of "office:text"
    // is at depth 1 and moves the progress bar.
    int32_t m_walkerDepth { 0 };
    bool m_showProgress { false };

    // The outline level limit of the last table of contents read.
    int32_t m_tocLevel { 9 };
    bool m_insideToc { false };
    bool m_chapterFieldsSeen { false };
    bool m_insideSection { false };

    // Bookmarks started and not yet ended, the last started last; the names of every
    // bookmark of the document.
    std::vector<TField*> m_openBookmarks;
    std::unordered_set<std::u16string> m_bookmarkNames;
    bool m_bookmarkNamesLoaded { false };
    // The outline levels that a hyperlink of a table of contents reaches: the level
    // limit of the table it was read in.
    std::unordered_map<const TField*, int32_t> m_linkLevelLimits;
    // How far the search of the current paragraph for a tab has gone.
    struct TTabScan
    {
        const TPar* Paragraph { nullptr };
        int32_t Scanned { 0 };
        bool Found { false };
    };
    TTabScan m_tabScan;
    // Spaces that repeated-space elements added to the current paragraph, and those they
    // may still add to the whole text: as many as the body has bytes, beyond one
    // paragraph's worth, so that they cannot make the text many times larger than the
    // file.
    int64_t m_repeatedSpaces { 0 };
    int64_t m_repeatedSpacesLeft { 0 };
    // Whether the last thing appended to the current paragraph was a blank of collapsed
    // white space, or nothing at all: white space that follows it adds nothing.
    bool m_afterWhiteSpace { true };

    // --- Lists ---------------------------------------------------------------------------
    // The list an outermost "text:list" numbers in: continued, made from its style, or none.
    TAutoList* ChooseOdtList(const TXML& element);
    // The list style definition of that name: content's automatic styles, then the common
    // styles; a list style before an outline style of the name. Empty for none.
    const TXML& FindOdtListStyle(std::string_view name);
    TListLevel* OdtListLevelAtDepth() const;
    // A text style by name, as spans and list labels name them: an automatic style, else
    // a common one; nullptr for none.
    const TStyle* OdtTextStyleOf(std::u16string_view name) const;
    // "text:list-level-style-image": the picture as the level's bullet, and the size that
    // makes the label as high as it.
    void ReadOdtPictureBullet(const TXML& element, TListLevel& level);
    // Notes the list of a paragraph read, for lists that continue the numbering.
    void NoteOdtParagraphList(int32_t listId);
    // The "xml:id" each list was made or last continued under, and the ids of the lists
    // that go by each "xml:id" now: a continued list takes the continuing one's.
    void SetOdtListXmlId(TAutoList& list, std::string_view xmlId);
    std::unordered_map<const TAutoList*, std::string> m_listXmlIds;
    std::unordered_map<std::string, std::set<int32_t>> m_listsByXmlId;
    // The levels each list style gives, read once per style.
    std::unordered_map<std::string, std::unique_ptr<TAutoList>> m_listStyleLevels;
    // The list of the last paragraph read that has one, in each kind of text, overall and
    // by the list's style name: what continued numbering searches back for.
    std::unordered_map<TOdtContext, int32_t> m_lastParagraphList;
    std::unordered_map<TOdtContext, std::unordered_map<std::string, int32_t>> m_lastListOfStyle;

    // --- Styles and formatting properties ----------------------------------------------
    // The property attributes of each target format (OdtProperties.cpp).
    bool ReadOdfCharProperty(const TXML& element, const TXmlAttr& attribute, TCharFormat& format);
    void ReadOdfParProperty(const TXmlAttr& attribute, TParFormat& format);
    void ReadOdfLanguage(const TXML& element, std::string_view language, TCharFormat& format) const;
    void ReadOdfTabStops(const TXML& tabStops, TParFormat& format);
    // The registered font of a "style:font-name", through its font face declaration.
    int32_t OdfFontOf(std::string_view fontName);
    // The steps of ReadOdtStyles (OdtStyles.cpp).
    void ReadOdtDefaultStyle(const TXML& element);
    void LinkOdtCommonStyles(TStyleList& styles);
    void ResolveOdtCommonStyles(TStyleList& styles);
    void ResolveOdtAutomaticStyles();
    // The styles of each list by import name, the last of a name winning.
    std::unordered_map<const TStyleList*, std::unordered_map<std::string, int32_t>> m_styleIndex;

    // --- Pages and sections --------------------------------------------------------------
    // The paragraph's final mark becomes a break carrying a new section with the final
    // section's settings. A page break leaves the final section to its defaults but for
    // the notes' settings (its master page fills it); a continuous one keeps its settings
    // for the text after, without its headers and footers.
    void BreakOdtSectionAfter(TPar& paragraph, uint8_t breakKind);
    void ReadOdfPageLayout(const TXML& layout, TSection& section, const TSection* previous);
    // What the walker has in progress in the text around a story that is read apart from
    // it (a note, a header or footer): formats, lists, fields, bookmarks, elements waiting
    // for their paragraph's end. Nothing of it reaches into the story or comes out of it.
    struct TOdtWalkState
    {
        TOdtContext Context { TOdtContext::MainText };
        TPar* CurrentParagraph { nullptr };
        std::vector<TPar*> Paragraphs;
        TCharFormat SpanFormat;
        TCharFormat LastWrittenFormat;
        TCharFormat ParagraphCharFormat;
        TAutoList* CurrentList { nullptr };
        int32_t ListDepth { -1 };
        bool ItemPending { false };
        bool ListHeader { false };
        std::vector<const TXML*> DeferredElements;
        bool ProcessingDeferred { false };
        std::vector<TField*> OpenFields;
        std::vector<TField*> OpenBookmarks;
        TTabScan TabScan;
        int64_t RepeatedSpaces { 0 };
        bool AfterWhiteSpace { true };
        bool InsideParagraph { false };
    };
    // Starts reading a story of that context into a new paragraph of a list of its own;
    // returns the state of the text around it.
    TOdtWalkState SuspendOdtWalk(TOdtContext context);
    // Ends the story, whose paragraphs it returns, and the text around it goes on.
    std::vector<TPar*> ResumeOdtWalk(TOdtWalkState& outer);
    // The master page of the final section; empty for none.
    std::u16string m_finalMasterPage;
};

// The open routine's ODT step: reads the package of the reading state into its document;
// reports a package that cannot be read once and returns false.
bool ReadOdt(TOpenState& state);
