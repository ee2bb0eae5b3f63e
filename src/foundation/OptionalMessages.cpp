/*
 * Holds the fixed table of optional prompts and looks them up by number. Each entry pairs a
 * message text with the set of buttons its prompt offers; the text uses "\r" for line breaks and
 * %s or %d where values go. OptionalMessage returns an entry by index after a range check.
 * OptionalMessageDisplayText turns an entry's text into a one-line form with the placeholders
 * shown as # marks.
 */
#include "foundation/OptionalMessages.h"

// An entry's position in the array is its message number, shown in the comment beside it, so
// entries must not be reordered or removed. Entries 11, 17 and 47 hold an empty text and a zero
// button set, which keeps the later numbers in place. The array's size is OptionalMessageCount:
// more initializers than that will not compile, while fewer leave the trailing entries
// value-initialized. Several texts name their buttons, such as "Cancel" or "Yes to All", so a
// change to a text or to its ButtonSet needs the matching change in the other.
const std::array<TOptionalMessage, OptionalMessageCount> OptionalMessageTable { {
    // 0
    { "File \"%s\" is used by another program. Make a copy?", ButtonSet({ mbYes, mbNo }) },
    // 1
    { "You are trying to open \"%s\". This document is already being edited in Pelorind.\rDo "
      "you want to ignore all possible changes made to the currently open document and "
      "revert to the version of \"%s\" that was last saved on your hard drive?",
      ButtonSet({ mbYes, mbNo }) },
    // 2
    { "\"%s\" contains formatting which will be lost as a result of converting to format "
      "\"%s\".%s\r\rPress \"Yes\" to save in format \"%s\".\rPress \"No\" to select another "
      "format.",
      ButtonSet({ mbYes, mbNo }) },
    // 3
    { "Document \"%s\" has been edited by another application. Saving will discard all "
      "changes made to that document by the other application. Save document?",
      ButtonSet({ mbYes, mbNo, mbCancel }) },
    // 4
    { "Pelorind has found Safe Copies (%d). Restore documents?", ButtonSet({ mbYes, mbNo }) },
    // 5
    { "Your backup folder has reached its size limit. You can either delete some of the "
      "older backups, or increase the size of the current backup folder.\r\rClick \"Yes\" "
      "if you want Pelorind to automatically remove part of the older backups.\r\rClick "
      "\"No\" if you want to extend the backup folder size limit.\r\rClick \"Cancel\" if "
      "you want to review the Backup options, or remove backup files manually.",
      ButtonSet({ mbYes, mbNo, mbCancel }) },
    // 6
    { "Document \"%s\" has been modified. Save changes?", ButtonSet({ mbYes, mbNo, mbCancel }) },
    // 7
    { "You are about to apply new page settings to one or several sections ending with "
      "\"continuous\" section breaks. Such continuous sequences are always displayed using "
      "the same page settings. A change in the page settings of any such section will affect "
      "the whole sequence.\r\rPress \"Yes\" to apply the new page settings to the current "
      "continuous sequence of sections (%d sections will be affected).\r\rPress \"No\" "
      "to separate the selected section(s) with \"next page\" section breaks (other sections "
      "will not be affected by the new page settings).\r\rPress \"Cancel\" to return to "
      "the \"Page Settings\" dialog.",
      ButtonSet({ mbYes, mbNo, mbCancel }) },
    // 8
    { "Pelorind has detected potential problems regarding the page size specified for this "
      "document. In order to print documents properly in two-sided mode, Pelorind needs "
      "to know the size of the paper sheets actually loaded in your printer tray.\r\rIf "
      "the format of the paper sheets in your printer tray and the document page size match, "
      "please click \"Ignore\".\r\rIf the format of the paper sheets in your printer tray "
      "and the document page size do not match, please click \"No\" to specify the size "
      "of the paper sheets actually loaded in your printer tray.",
      ButtonSet({ mbNo, mbIgnore }) },
    // 9
    { "Style with name \"%s\" is absent from the document style list.\rAdd as new style "
      "to the document style list using the formatting of the selected text?",
      ButtonSet({ mbYes, mbNo }) },
    // 10
    { "The \"%s\" font is unavailable on this system. Use this font anyway?",
      ButtonSet({ mbYes, mbNo }) },
    { "", 0 }, // 11
    // 12
    { "The clipboard contains uncoded data copied from an encrypted document. Do you want "
      "to leave that data available to other applications?",
      ButtonSet({ mbYes, mbNo, mbCancel }) },
    // 13
    { "You have just created an envelope with the following delivery address:\r\r%s\r\rThis "
      "address is absent from your Pelorind Address Book(s).\rWould you like to add it "
      "to one of your Address Books?",
      ButtonSet({ mbYes, mbNo }) },
    // 14
    { "Pelorind has finished checking the current selection. Would you like to spellcheck "
      "the remainder of this document?",
      ButtonSet({ mbYes, mbNo }) },
    // 15
    { "Opening %s\r\rSome files can contain viruses or otherwise be harmful to your computer.\rIt "
      "is important to be certain that this file is from a trustworthy source.\r\rWould "
      "you like to open this file?",
      ButtonSet({ mbYes, mbNo }) },
    // 16
    { "Pelorind is removing a Table of Contents.\r\rWould you like the corresponding bookmarks "
      "to be removed too?",
      ButtonSet({ mbYes, mbNo }) },
    { "", 0 }, // 17
    // 18
    { "The active document has envelope(s) attached. Would you like to print the attached "
      "envelope(s) too?",
      ButtonSet({ mbYes, mbNo }) },
    // 19
    { "Pelorind has reached one end of the document.\rWould you like to relaunch searching "
      "from the other end of this document?",
      ButtonSet({ mbYes, mbNo }) },
    // 20
    { "Do you want to remove this header/footer and use that of the previous section instead?",
      ButtonSet({ mbYes, mbNo }) },
    // 21
    { "Are you sure that you want to delete the selected address(es)?",
      ButtonSet({ mbYes, mbNo }) },
    // 22
    { "Are you sure that you want to delete the \"%s\" clip?", ButtonSet({ mbYes, mbNo }) },
    // 23
    { "One or more margins are set outside the printable area of the default printer.\r\rIf "
      "you click \"Yes\", Pelorind will set minimal values for these margins, and return "
      "you to the \"Page Settings\" dialog.\r\rIf you click \"No\", the current margin "
      "values will be kept, and the \"Page Settings\" dialog will be closed.\r\rIf you "
      "click \"Cancel\", no change will be made to the current margin values and you will "
      "be returned to the \"Page Settings\" dialog.",
      ButtonSet({ mbYes, mbNo, mbCancel }) },
    // 24
    { "The margins of section %d are set outside the printable area of your printer. Fragments "
      "of your document might not print correctly if you print it as is.\r\rClick \"Yes\" "
      "if you want Pelorind to print your document with additional scaling so that none "
      "of it gets cut off. Note that the page text and graphics will print with a slightly "
      "smaller size.\r\rClick \"No\" if you still want to print your document as is. Please "
      "bear in mind that some portions of your document might not print correctly.\r\rClick "
      "\"Cancel\" if you want to abort printing, and adjust your document margins manually.",
      ButtonSet({ mbYes, mbNo, mbCancel }) },
    // 25
    { "One or more of your document page margins are too small for the current printing "
      "options. Fragments of your document might not print if you print it as is with the "
      "current printing options.\r\rClick \"Yes\" if you want Pelorind to print your document "
      "with additional scaling so that none of it gets cut off. Note that the page text "
      "and graphics will print with a slightly smaller size.\r\rClick \"No\" if you still "
      "want to print your document as is. Please bear in mind that some portions of your "
      "document might not print correctly.\r\rClick \"Cancel\" if you want to abort printing, "
      "and adjust your document margins manually.",
      ButtonSet({ mbYes, mbNo, mbCancel }) },
    // 26
    { "The Pelorind hyphenation module is not installed. Please use the setup of Pelorind "
      "to install the hyphenation module.",
      ButtonSet({ mbOK }) },
    // 27
    { "Sorry but the Pelorind hyphenation module currently does not support the \"%s\" "
      "language.",
      ButtonSet({ mbOK }) },
    // 28
    { "Manual and Automatic hyphenation cannot be run concurrently. Automatic hyphenation "
      "will be switched off for this document if you choose to proceed with manual "
      "hyphenation.\r\rClick "
      "\"Yes\" if you still want to launch manual hyphenation.\r\rClick \"No\" to return "
      "to the hyphenation dialog.",
      ButtonSet({ mbYes, mbNo }) },
    // 29
    { "Pelorind has finished checking the current selection. Would you like to spellcheck "
      "the remainder of this header/footer?",
      ButtonSet({ mbYes, mbNo }) },
    // 30
    { "Pelorind has finished checking the body of this document. Would you like to spellcheck "
      "its headers and footers now?",
      ButtonSet({ mbYes, mbNo }) },
    // 31
    { "Pelorind has finished checking the active header/footer. Would you like to spellcheck "
      "the other headers/footers of this document now?",
      ButtonSet({ mbYes, mbNo }) },
    // 32
    { "The \"%s\" bookmark could not be found in this document.\r\rClick \"Yes\" if you "
      "still want to create a hyperlink to this non-existent bookmark.\r\rClick \"No\" "
      "to choose a target from the existing bookmarks.",
      ButtonSet({ mbYes, mbNo, mbCancel }) },
    // 33
    { "Pelorind is about to paste clipboard data into the Duvave Zidu.\r\rPress \"Yes\" "
      "if you want the clipboard data to be appended to the current Duvave Zidu contents.\r\rPress "
      "\"No\" if you want the clipboard data to be inserted into the Duvave Zidu at its "
      "current insertion point.",
      ButtonSet({ mbYes, mbNo, mbCancel }) },
    // 34
    { "No calculable expression is currently selected in this document.\rWould you like "
      "Pelorind to try to detect, then select such an expression in the document?",
      ButtonSet({ mbYes, mbNo }) },
    // 35
    { "A word of caution. You have associated the \"%s\" style with the highlighted list "
      "format. From now on, the list-formatting properties of the target style will automatically "
      "be used in combination with those of any other style(s) already associated with "
      "the chosen list format.\r\rOf course, you can use the top panel in this dialog to "
      "make changes to any level belonging to this list format. But be aware that such "
      "changes might affect other styles already associated with this list format.\r\rIf "
      "you want to adjust the list formatting options of the target style without affecting "
      "other related styles, you must first dissociate the target style from the highlighted "
      "list format. Use the dedicated buttons on the right (bottom half of this dialog).",
      ButtonSet({ mbOK }) },
    // 36
    { "File \"%s\" does not seem to be a valid text document in any of the formats supported "
      "by Pelorind. Would you still like to open it in Pelorind as a plain text document?",
      ButtonSet({ mbYes, mbNo }) },
    // 37
    { "Pelorind has finished searching the selection.\rWould you like to search the remainder "
      "of this document?",
      ButtonSet({ mbYes, mbNo }) },
    // 38
    { "One or several hyperlinks in this document are referring to bookmarks that no longer "
      "exist. Would you like Pelorind to select these hyperlinks?\r\rWhen they are selected, "
      "you can deactivate, or delete them all at one go.\r\rIf you want to deal with these "
      "hyperlinks one by one, do no forget to format the multiple selection in any suitable "
      "way first so that you do not lose track of the hyperlinks.",
      ButtonSet({ mbYes, mbNo }) },
    // 39
    { "The Pelorind Roduz Idod feature needs Spellcheck-As-You-Type (Tools | Options > "
      "Spellcheck) to be active.\r\rDo you want to enable Spellcheck-As-You-Type?",
      ButtonSet({ mbYes, mbNo }) },
    // 40
    { "Spellcheck-As-You-Type is required by the Pelorind Roduz Idod feature (Tools | Roduz "
      "Idod). Disabling Spellcheck-As-You-Type will also disable Roduz Idod.\r\rDo you "
      "still want to disable Spellcheck-As-You-Type?",
      ButtonSet({ mbYes, mbNo }) },
    // 41
    { "Spellcheck-As-You-Type is now enabled. Would you like to also enable the Pelorind "
      "Roduz Idod feature (Tools | Roduz Idod)?",
      ButtonSet({ mbYes, mbNo }) },
    // 42
    { "Are you sure that you want close this dialog without adding \"%s\" to the list?",
      ButtonSet({ mbYes, mbNo }) },
    // 43
    { "The current selection includes several paragraphs with identical text. Would you "
      "like Pelorind to select all the duplicate items?",
      ButtonSet({ mbYes, mbNo }) },
    // 44
    { "Currently, none of the document pages use this %s. Accordingly, it cannot be viewed "
      "or edited in the document window.\r\rTo view or edit this %s in the document window, "
      "please create the appropriate pages for Section %d, and try again. You might also "
      "need to adjust the settings at the bottom of the \"Section properties\" box.",
      ButtonSet({ mbYes, mbNo }) },
    // 45
    { "The bookmark that you just renamed was the target of one or several hypertext links "
      "present in this document. As a consequence, these hyperlinks are now inoperative.\r\rWould "
      "you like Pelorind to update these hypertext links so that in the future they use "
      "the renamed bookmark as a target?",
      ButtonSet({ mbYes, mbNo }) },
    // 46
    { "It seems that your sound card driver does not allow playing sounds in the so called "
      "asynchronous mode. Since you have sounds enabled for keystrokes in Pelorind, typed "
      "characters might appear on the screen with a delay.\r\rYou will have to disable "
      "part or all of the Pelorind background sounds.\r\rClick \"Yes\" to disable some "
      "of the keystroke sounds of Pelorind.\r\rClick \"Yes to All\" to disable all of the "
      "Pelorind background sounds.\r\rClick \"No\" if you do not want to disable any sounds "
      "in Pelorind.\r\rNote that you can always re-enable any sound in Pelorind through "
      "the \"Tools | Sounds...\" menu command of Pelorind.",
      ButtonSet({ mbYes, mbNo, mbYesToAll }) },
    { "", 0 }, // 47
    // 48
    { "Spellchecking complete.\r%d change(s) made.%s", ButtonSet({ mbOK }) },
    // 49
    { "No spellchecker is installed for language %s.\r\rWould you like to download and "
      "install it now?",
      ButtonSet({ mbYes, mbNo }) },
    // 50
    { "This document contains text that is potentially marked as belonging to a wrong language "
      "or dialect. As a result, the Pelorind AutoCorrect, spellchecker, and various tools "
      "might work incorrectly regarding this document.\r\rDoes this document contain text "
      "belonging exclusively to the following language/dialect:\r\r%s",
      ButtonSet({ mbYes, mbNo }) },
    // 51
    { "Opening multiple hyperlinks at once may take a long time and cause your computer "
      "to respond slowly.\r\rDo you want to proceed?",
      ButtonSet({ mbYes, mbNo }) },
    // 52
    { "The \"%s\" command is currently unavailable because %s.", ButtonSet({ mbOK }) },
    // 53
    { "By default, Pelorind creates eBooks in the EPUB format alone. To save your source "
      "documents to both the EPUB and the MOBI format, Pelorind requires the KindleGen "
      "utility.\r\rWould you like Pelorind to download & install KindleGen now?",
      ButtonSet({ mbYes, mbNo }) },
} };

// An index below 0, or at or above OptionalMessageCount, returns a shared default-constructed
// entry instead of reading outside the array; -1, for example, gets that entry.
const TOptionalMessage& OptionalMessage(int32_t index)
{
    // Static so the returned reference stays valid after the call, since a local would be
    // destroyed on return. It is constructed once, on the first call.
    static const TOptionalMessage empty;
    if (index < 0 || index >= OptionalMessageCount)
        return empty;
    // The index is known here to be non-negative and in range, so the cast to size_t cannot wrap.
    return OptionalMessageTable[static_cast<size_t>(index)];
}

// Builds a one-line form of a message without values: each "\r" becomes a space, "%s" becomes
// "###" and "%d" becomes "#". Entry 48, "Spellchecking complete.\r%d change(s) made.%s", gives
// "Spellchecking complete. # change(s) made.###". An out-of-range index goes through
// OptionalMessage and uses the text of its default entry.
std::string OptionalMessageDisplayText(int32_t index)
{
    const std::string text = OptionalMessage(index).Text;
    std::string shown;
    // The reserve is only a first guess. "%s" grows from two characters to three and "%d" shrinks
    // to one, so the result can be longer or shorter than the text.
    shown.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Each "\r" becomes one space, so the "\r\r" between paragraphs gives two spaces.
        if (c == '\r') {
            shown += ' ';
            continue;
        }
        // Only %s and %d are replaced. Any other sequence starting with '%', and a '%' at the very
        // end, is copied as it is; the bound i + 1 < size keeps the look-ahead inside the text, so
        // "%%" is copied as "%%".
        if (c == '%' && i + 1 < text.size() && (text[i + 1] == 's' || text[i + 1] == 'd')) {
            // Three marks stand for a text value and one for a number, as in "Document \"###\" has
            // been modified. Save changes?" from entry 6.
            shown += text[i + 1] == 's' ? "###" : "#";
            // Steps over the letter just consumed so it is not copied on the next pass.
            ++i;
            continue;
        }
        // Every other character, quotes included, is copied unchanged.
        shown += c;
    }
    return shown;
}
