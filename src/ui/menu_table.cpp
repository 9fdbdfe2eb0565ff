/*
 * Holds the whole menu as constant tables, one array of items per pull-down and kMenus joining
 * them in bar order. An item gives its text, its status-line hint, its check flag, the command to
 * run, the argument for the handler and the title number set while the command runs. The menu bar
 * reads the tables by position, so the order of rows is the order on the screen and also decides
 * the help numbers. Keys named in the texts are only labels; nothing here binds them.
 */
#include "ui/menu_table.h"

#include <array>

namespace jov::ui {

namespace {

using C = Command;
using F = CheckFlag;

// Takes up a row and is counted like an item, though it cannot be selected. In the File menu it
// makes Print row 8, so F1 on Print passes 100 * 1 + 8 = 108 to the help callback.
constexpr MenuItem kSeparator{"-", "", F::kNone, C::kCount, 0, 0};
// The menu bar stops reading at the first empty text, so a row placed after this one would not
// appear.
constexpr MenuItem kEnd{"", "", F::kNone, C::kCount, 0, 0};

// Spaces line up the key names by hand, and the tilde is not shown: the Save As text has 20
// characters with it and fills 19 columns, like Save and Open Application. That makes the window
// 19 + 2 = 21 columns wide. A changed text needs its spaces counted again.
constexpr std::array kFile{
    MenuItem{"New Application", "Delete the current application and start a new application", F::kNone, C::kNewApplication, 0, 1},
    MenuItem{"Open Application...", "Read an application from a file", F::kNone, C::kOpenApplication, 0, 2},
    MenuItem{"Merge...", "Insert the contents of a file into the current application", F::kNone, C::kMerge, 0, 3},
    MenuItem{"Link...", "Link the contents of a file to the active variable", F::kNone, C::kLink, 0, 4},
    MenuItem{"Save       Shift+F8", "Save the current application in the current application file", F::kNone, C::kSave, 0, 5},
    MenuItem{"Save ~As...       F8", "Save the current application in the specified file", F::kNone, C::kSaveAs, 0, 6},
    kSeparator,
    MenuItem{"Print...", "Print the current application or the active variable", F::kNone, C::kPrint, 0, 7},
    MenuItem{"DOS Shell", "Return temporarily to the MS-DOS command environment", F::kNone, C::kDosShell, 0, 8},
    kSeparator,
    MenuItem{"A~bout...", "Display version, copyright, and memory information", F::kNone, C::kAbout, 0, 9},
    MenuItem{"E~xit        Ctrl+F8", "Exit the program", F::kNone, C::kExit, 0, 10},
    kEnd};

// Apart from the custom editor these items have title number 0, so no command is marked as in
// progress while they run.
constexpr std::array kEdit{
    MenuItem{"Undo Line         Alt+Backspace", "Reverse changes within the current line", F::kNone, C::kUndoLine, 0, 0},
    MenuItem{"Cu~t                   Shift+Del", "Delete the highlighted text and save it in the clipboard", F::kNone, C::kCut, 0, 0},
    MenuItem{"Cut ~Line               Ctrl+Del", "Delete the current line and save it in the clipboard", F::kNone, C::kCutLine, 0, 0},
    MenuItem{"Copy                   Ctrl+Ins", "Save a copy of the highlighted text in the clipboard", F::kNone, C::kCopy, 0, 0},
    MenuItem{"Paste                 Shift+Ins", "Insert the contents of the clipboard at the cursor", F::kNone, C::kPaste, 0, 0},
    MenuItem{"Paste ~Vexon Character   Alt+Ins", "Insert an Vexon character at the cursor", F::kNone, C::kPasteCharacter, 0, 0},
    MenuItem{"Delete                      Del", "Delete the highlighted text without saving it", F::kNone, C::kDelete, 0, 0},
    kSeparator,
    MenuItem{"Custom ~Editor           Ctrl+F6", "Run the custom editor to edit the current application file", F::kNone, C::kCustomEditor, 0, 11},
    kEnd};

// The first two items have separate commands but share title number 12.
constexpr std::array kSearch{
    MenuItem{"Find...          Ctrl+F3", "Search for the next occurrence of the specified text", F::kNone, C::kFind, 0, 12},
    MenuItem{"Find ~Selected   Shift+F3", "Search for the next occurrence of the highlighted text", F::kNone, C::kFindSelected, 0, 12},
    MenuItem{"Find ~Next             F3", "Search for the next occurrence of the text last searched for", F::kNone, C::kFindNext, 0, 13},
    MenuItem{"Change...", "Replace the specified text with the specified replacement text", F::kNone, C::kChange, 0, 14},
    kEnd};

// The help window and split flags are not bound by the MenuBar constructor and need BindCheckFlag
// before their items can run. The help window item flips its flag but passes 0, while the other
// check items here pass the new flag value. Enlarge and Reduce differ in their argument as well as
// in their command, 1 and 0.
constexpr std::array kView{
    MenuItem{"Vexon ~Character Bar            F7", "Display or hide the Vexon Character bar", F::kShowCharBar, C::kCharacterBar, kPassFlag, 0},
    MenuItem{"Vexon ~Immediate Window   Shift+F7", "Open or close the Vexon Immediate window", F::kShowImmedWin, C::kImmediateWindow, kPassFlag, 36},
    MenuItem{"Help Window", "Open or close the Help window", F::kHelpWindowOpen, C::kHelpWindow, 0, 35},
    kSeparator,
    MenuItem{"Enlarge Window                 F4", "Increase the size of the active window", F::kNone, C::kEnlargeWindow, 1, 0},
    MenuItem{"Reduce Window            Shift+F4", "Decrease the size of the active window", F::kNone, C::kReduceWindow, 0, 0},
    MenuItem{"Split Edit Window        Shift+F6", "Split the variable window into two windows or combine two windows into one", F::kEditWindowSplit, C::kSplitWindow, kPassFlag, 0},
    MenuItem{"Next Window                    F6", "Select the next window in downward sequence", F::kNone, C::kNextWindow, 0, 0},
    kEnd};

// Three items could claim N, so the tilde gives V to New Variable and A to Name/Move, which leaves
// N to Next Variable. With a letter of its own, an item runs at once when the letter is pressed.
constexpr std::array kVariable{
    MenuItem{"New ~Variable...         Alt+F2", "Create a new variable", F::kNone, C::kNewVariable, 0, 15},
    MenuItem{"N~ame/Move Variable...", "Name, rename, or move the active variable", F::kNone, C::kNameVariable, 0, 16},
    MenuItem{"Open Variable...            F2", "Select a variable for editing", F::kNone, C::kOpenVariable, 0, 17},
    MenuItem{"Delete Variable...", "Delete one or more variables", F::kNone, C::kDeleteVariable, 0, 18},
    MenuItem{"Next Variable         Shift+F2", "Select the next variable in alphabetical sequence", F::kNone, C::kNextVariable, 0, 0},
    MenuItem{"Last Viewed Variable   Ctrl+F2", "Select the variable last displayed in the active window", F::kNone, C::kLastViewedVariable, 0, 0},
    kEnd};

// Title numbers belong to the command and not to the row: Send All has 21 and Send Current 20, so
// moving rows must not renumber them. Moving rows does change the help numbers, where Enhanced
// Transfer in row 13 of the sixth menu is 613.
constexpr std::array kTransfer{
    MenuItem{"Send Changed        F5", "Send modified application variables", F::kNone, C::kSendChanged, 0, 19},
    MenuItem{"Send ~All      Shift+F5", "Send all application variables", F::kNone, C::kSendAll, 0, 21},
    MenuItem{"Send ~Current   Ctrl+F5", "Send the active variable", F::kNone, C::kSendCurrent, 0, 20},
    MenuItem{"Get Variable...", "Get a variable and add it to the current application", F::kNone, C::kGetVariable, 0, 22},
    MenuItem{"Update Variable...", "Get an updated version of an application variable", F::kNone, C::kUpdateVariable, 0, 24},
    kSeparator,
    MenuItem{"Send ~From File...", "Send a variable stored in a file", F::kNone, C::kSendFromFile, 0, 25},
    MenuItem{"Get ~To File...", "Get a variable and save it in a file", F::kNone, C::kGetToFile, 0, 26},
    kSeparator,
    MenuItem{"Back Up...", "Archive Vexon user memory and save it in a file", F::kNone, C::kBackUp, 0, 27},
    MenuItem{"Restore...", "Restore Vexon user memory from an archive file", F::kNone, C::kRestore, 0, 28},
    kSeparator,
    MenuItem{"Enhanced Transfer", "Turn on or off enhanced transfer", F::kEnhancedTransfer, C::kEnhancedTransfer, kPassFlag, 29},
    MenuItem{"Kermit Shell", "Temporarily run Kermit", F::kNone, C::kKermitShell, 0, 30},
    kEnd};

// Colors uses L because C goes to Communication; a shared C would only move the selection between
// the two and not run either.
constexpr std::array kOptions{
    MenuItem{"Transfer...", "Change the variable transfer options", F::kNone, C::kTransferOptions, 0, 31},
    MenuItem{"Editor...", "Change the editor options", F::kNone, C::kEditorOptions, 0, 32},
    MenuItem{"Co~lors...", "Change the programming environment colors", F::kNone, C::kColorOptions, 0, 33},
    MenuItem{"Communication...", "Change the PC communication options", F::kNone, C::kCommunicationOptions, 0, 34},
    kEnd};

// The arguments 0 to 3 go to the handlers unchanged and do not follow the row order. All five
// items share title number 35 with the help window item of the View menu. The longest text takes
// 27 columns, so this pull-down starts no further right than column 77 - 27 = 50.
constexpr std::array kHelp{
    MenuItem{"Contents", "Display the main list of Help topics", F::kNone, C::kHelpContents, 0, 35},
    MenuItem{"Vexon Command ~Dictionary", "Display the main screen for accessing Vexon command information", F::kNone, C::kHelpDictionary, 1, 35},
    MenuItem{"Con~text-Sensitive Help   F1", "Display information about the selected topic or Vexon command", F::kNone, C::kContextHelp, 0, 35},
    MenuItem{"Last Help           Ctrl+F1", "Display information for the topic previously displayed", F::kNone, C::kLastHelp, 3, 35},
    MenuItem{"Help on Help       Shift+F1", "Display information about how to use the help system", F::kNone, C::kHelpOnHelp, 2, 35},
    kEnd};

// The position here is the menu number in the help numbers, so a menu put in the middle shifts
// those of all menus after it. The first seven titles start at columns 2, 8, 14, 22, 28, 38 and
// 48, and kRightEnd sets Help apart at the right edge. View uses W because V belongs to Variable.
constexpr std::array kMenus{
    Menu{"File", "Create, save, and manage application files; shell to DOS; exit", 0, kFile},
    Menu{"Edit", "Cut, copy, and paste text; undo changes; run custom editor", 0, kEdit},
    Menu{"Search", "Find and change text", 0, kSearch},
    Menu{"Vie~w", "Display Vexon Character bar, manage windows", 0, kView},
    Menu{"Variable", "Create, name, and manage variables", 0, kVariable},
    Menu{"Transfer", "Send and get variables, archive and restore Vexon user memory, run Kermit", 0, kTransfer},
    Menu{"Options", "Change transfer, editor, display color, and communication options", 0, kOptions},
    Menu{"Help", "Display information about the programming environment and the Vexon", kRightEnd, kHelp},
};

}  // namespace

// The span points at constants with static storage, so the menu bar can keep it for the whole run
// without a copy.
std::span<const Menu> MenuTable() { return kMenus; }

}  // namespace jov::ui
