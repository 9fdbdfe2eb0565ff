/*
 * Pairs the words accepted in JOV.INI with the numbers the settings table holds, in arrays exposed
 * as spans. Reading goes from a whole word to its number and writing from the number to a word, so
 * a synonym can be added behind the first word of its value without changing what is written.
 */
#pragma once
// The value-word tables of the enumerated settings. When a value is written
// back, the first word with that value is used, so each table leads with
// the word JOV.INI shows.

#include "config/settings.h"

namespace jov::words {

inline constexpr ValueWord kYesNoTable[] = {
    {"Yes", 1}, {"No", 0},   {"y", 1},  {"n", 0},   {"true", 1},      {"false", 0},
    {"t", 1},   {"f", 0},    {"on", 1}, {"off", 0}, {"excellent", 1}, {"bogus", 0},
};
// These are matched as words, not parsed as numbers, so "4" is rejected as a bad line.
inline constexpr ValueWord kChecksumTable[] = {{"1", 1}, {"2", 2}, {"3", 3}};
inline constexpr ValueWord kPortTable[] = {{"COM1", 1}, {"COM2", 2}, {"1", 1}, {"2", 2}};
// The value is the rate itself and must fit int16_t, which ends at 32767.
inline constexpr ValueWord kBaudTable[] = {{"1200", 1200}, {"2400", 2400}, {"4800", 4800}, {"9600", 9600}};
inline constexpr ValueWord kParityTable[] = {{"None", 0}, {"Odd", 1}, {"Even", 2}, {"Mark", 3}, {"Space", 4}};
inline constexpr ValueWord kAngleTable[] = {{"Degrees", 1}, {"Radians", 2}, {"Grads", 3},
                                            {"deg", 1},     {"rad", 2},     {"grad", 3}};
inline constexpr ValueWord kVarManageTable[] = {{"ProtectVars", 1}, {"ReplaceVars", 2}, {"ClearDirs", 3}};
inline constexpr ValueWord kFractionMarkTable[] = {{",", 2}, {".", 1}};
inline constexpr ValueWord kInsertReplaceTable[] = {{"Insert", 1}, {"Replace", 0}, {"i", 1}, {"r", 0}};
// The numbers must agree with the kColourSet constants in settings.h.
inline constexpr ValueWord kColourSetTable[] = {{"Custom", 0}, {"Day", 1}, {"Night", 2}, {"B&W", 3}, {"mono", 3}};
// Every value from 0 to 15 needs a name, as the writer looks one up for both halves of a pair. A
// name must not contain white space or "(", or start with a digit, because the colour parser would
// not look it up whole.
inline constexpr ValueWord kColoursTable[] = {
    {"Black", 0},   {"Blue", 1},     {"Green", 2},     {"Cyan", 3},     {"Red", 4},      {"Magenta", 5},
    {"Brown", 6},   {"LtGray", 7},   {"LtGrey", 7},    {"DkGray", 8},   {"DkGrey", 8},   {"LtBlue", 9},
    {"LtGreen", 10}, {"LtCyan", 11}, {"LtRed", 12},    {"LtMagenta", 13}, {"Yellow", 14}, {"White", 15},
};

inline constexpr ValueWords kYesNo{kYesNoTable};
inline constexpr ValueWords kChecksum{kChecksumTable};
inline constexpr ValueWords kPort{kPortTable};
inline constexpr ValueWords kBaud{kBaudTable};
inline constexpr ValueWords kParity{kParityTable};
inline constexpr ValueWords kAngle{kAngleTable};
inline constexpr ValueWords kVarManage{kVarManageTable};
inline constexpr ValueWords kFractionMark{kFractionMarkTable};
inline constexpr ValueWords kInsertReplace{kInsertReplaceTable};
inline constexpr ValueWords kColourSet{kColourSetTable};
inline constexpr ValueWords kColours{kColoursTable};

}  // namespace jov::words
