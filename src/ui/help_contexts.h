#pragma once
// The help context numbers of the dialogs and message boxes that pass
// their own (F1 and the Help button show the short help of that number).
// Menus pass 900 + 100 x menu + item and the boxes of reported messages
// the message number; every other dialog or box takes its number from
// here, so that the short-help file can be checked against this list.

#include <array>

namespace jov::ui::help_context {

// Files
constexpr int kOpenApplication = 2000;
constexpr int kMerge = 2001;
constexpr int kMergeVariable = 2002;
constexpr int kLink = 2003;
constexpr int kSaveAs = 2004;
constexpr int kPrint = 2005;
constexpr int kAbout = 2006;
constexpr int kFileDoesNotExist = 2007;
constexpr int kInvalidFilePath = 2008;
constexpr int kOverwriteFile = 2009;
constexpr int kCreateFile = 2010;
constexpr int kSaveChanges = 2011;
constexpr int kUnreadableDirectory = 2012;
constexpr int kSaveAsUntitled = 2013;
constexpr int kIncompatibleAngleMode = 2014;
constexpr int kIncompatibleFractionMark = 2015;
// Search
constexpr int kChangeCount = 2100;
constexpr int kFind = 2101;
constexpr int kChange = 2102;
constexpr int kConfirmChange = 2103;
constexpr int kSearchTextNotFound = 2104;
// Variables
constexpr int kNewVariable = 2200;
constexpr int kNameVariable = 2201;
constexpr int kOpenVariable = 2202;
constexpr int kInvalidVariablePath = 2204;
constexpr int kVariableDoesNotExist = 2205;
constexpr int kVariableBeingEdited = 2206;
constexpr int kReplaceVariable = 2207;
constexpr int kCreateVariable = 2208;
constexpr int kDeleteVariable = 2209;
// Transfers
constexpr int kGetVariable = 2300;
constexpr int kUpdateVariable = 2301;
constexpr int kSendFromFile = 2302;
constexpr int kGetToFile = 2303;
constexpr int kBackUp = 2304;
constexpr int kRestore = 2305;
constexpr int kStartBackUp = 2306;
constexpr int kStartRestore = 2307;
constexpr int kEnhancedTransfer = 2308;
// Options
constexpr int kTransferOptions = 2400;
constexpr int kEditorOptions = 2401;
constexpr int kColorOptions = 2402;
constexpr int kCommunicationOptions = 2403;

inline constexpr std::array kAll = {
    kOpenApplication, kMerge, kMergeVariable, kLink, kSaveAs, kPrint, kAbout, kFileDoesNotExist,
    kInvalidFilePath, kOverwriteFile, kCreateFile, kSaveChanges, kUnreadableDirectory, kSaveAsUntitled, kIncompatibleAngleMode,
    kIncompatibleFractionMark, kChangeCount, kFind, kChange, kConfirmChange, kSearchTextNotFound,
    kNewVariable, kNameVariable, kOpenVariable, kInvalidVariablePath, kVariableDoesNotExist,
    kVariableBeingEdited, kReplaceVariable, kCreateVariable, kDeleteVariable, kGetVariable,
    kUpdateVariable, kSendFromFile, kGetToFile, kBackUp, kRestore, kStartBackUp, kStartRestore,
    kEnhancedTransfer, kTransferOptions, kEditorOptions, kColorOptions, kCommunicationOptions};

}  // namespace jov::ui::help_context
