// The calculator's language: command lines and the stack they leave.

#include <gtest/gtest.h>

#include <string>

#include "sim/calculator.h"
#include "sim/charset.h"

namespace jov::sim {
namespace {

// Runs a line written with the line escapes (\<< \-> ...) and returns the
// stack display in the same escapes, or "Error: " and the message.
std::string RunLine(Calculator& c, const std::string& line) {
  // Translation code 3 turns escapes such as \<< into the calculator's own characters before the
  // line is read. A syntax error and a failure while running both come back as the same kind of
  // code.
  CalcError e = c.ExecuteLine(DecodeFromLine(line, 3));
  // An error returns at once, so a case that expects one checks the message and says nothing about
  // the stack. FailedCommandKeepsWhatWentBefore covers what stays there.
  if (e != CalcError::None) return "Error: " + c.MessageOf(e);
  // Set only after the line has run, so the reply comes back in code 3 escapes whatever the line
  // did to TRANSIO.
  c.transio = 3;
  std::string shown = c.StackReply();
  std::string out;
  // Code 3 ends the reply's lines with CR LF, while the table writes plain \n. Dropping CR loses
  // nothing from a string, because a CR held in one is shown as the four characters \013.
  for (char ch : shown) {
    if (ch != '\r') out += ch;
  }
  return out;
}

// One line to run and the result RunLine must give for it.
struct Case {
  const char* line;
  // The deepest level comes first and level 1 last, each ended by \n. An empty stack is "", and a
  // failure is "Error: " and the message without a line end.
  const char* stack;
};

class LanguageTest : public ::testing::TestWithParam<Case> {};

TEST_P(LanguageTest, LeavesStack) {
  // Each case gets a calculator of its own, so a flag, a base such as HEX or a variable set by one
  // line cannot reach the next.
  Calculator c;
  EXPECT_EQ(RunLine(c, GetParam().line), GetParam().stack) << "line: " << GetParam().line;
}

// Some results are worth tracing. "0 10 1 FOR i i + -3 STEP" adds 10, 7, 4 and 1 to give 22, and
// stops when i would be -2. "# 0d # 1d -" wraps round to 2^64 - 1. In RCLF, flag n is bit n - 1,
// with the system flags first: -17 gives 2^16 = 65536 and 3 gives 2^2 = 4. A failed command puts
// its arguments back, which is why "IFERR 1 0 / THEN ERRM" shows 1 and 0 beneath the message.
INSTANTIATE_TEST_SUITE_P(
    Lines, LanguageTest,
    ::testing::Values(
        // Arithmetic and number display.
        Case{"1 2 +", "1: 3\n"}, Case{"1 2 -", "1: -1\n"}, Case{"6 4 /", "1: 1.5\n"},
        Case{".1 .2 + .3 ==", "1: 1\n"}, Case{"2 10 ^", "1: 1024\n"},
        Case{"6.02E23 10 *", "1: 6.02E24\n"}, Case{"1 3 /", "1: .333333333333\n"},
        Case{"1E-5", "1: .00001\n"}, Case{"1.23456789012E-5", "1: 1.23456789012E-5\n"},
        Case{"1E12", "1: 1E12\n"}, Case{"123456789012", "1: 123456789012\n"},
        Case{"-7 3 MOD", "1: 2\n"}, Case{"2.7 IP 2.7 FP", "2: 2\n1: .7\n"},
        Case{"-2.5 FLOOR -2.5 CEIL", "2: -3\n1: -2\n"}, Case{"16 \\v/", "1: 4\n"},
        Case{"3 5 MIN 3 5 MAX", "2: 3\n1: 5\n"}, Case{"90 SIN", "1: 1\n"},
        Case{"RAD \\pi 2 / SIN", "1: 1\n"}, Case{"100 LOG 1 EXP LN", "2: 2\n1: 1\n"},
        Case{"4 INV 3 SQ 5 NEG -5 ABS", "4: .25\n3: 9\n2: -5\n1: 5\n"},
        Case{"1 0 /", "Error: Infinite Result"}, Case{"0 0 /", "Error: Undefined Result"},
        Case{"-1 \\v/", "Error: Bad Argument Value"},
        Case{"1 +", "Error: Too Few Arguments"}, Case{"\"a\" 1 -", "Error: Bad Argument Type"},
        // Binary integers.
        Case{"# 255d # 1d +", "1: # 256d\n"}, Case{"HEX # FFh # 1h +", "1: # 100h\n"},
        Case{"# 12 BIN", "1: # 1100b\n"}, Case{"# 0d # 1d -", "1: # 18446744073709551615d\n"},
        Case{"# 12d # 10d AND", "1: # 8d\n"},
        // Stack commands.
        Case{"1 2 DUP", "3: 1\n2: 2\n1: 2\n"}, Case{"1 2 DUP2", "4: 1\n3: 2\n2: 1\n1: 2\n"},
        Case{"1 2 3 2 DUPN", "5: 1\n4: 2\n3: 3\n2: 2\n1: 3\n"}, Case{"1 2 DROP", "1: 1\n"},
        Case{"1 2 3 DROP2", "1: 1\n"}, Case{"1 2 3 2 DROPN", "1: 1\n"},
        Case{"1 2 SWAP", "2: 2\n1: 1\n"}, Case{"1 2 OVER", "3: 1\n2: 2\n1: 1\n"},
        Case{"1 2 3 ROT", "3: 2\n2: 3\n1: 1\n"}, Case{"1 2 3 3 ROLL", "3: 2\n2: 3\n1: 1\n"},
        Case{"1 2 3 3 ROLLD", "3: 3\n2: 1\n1: 2\n"}, Case{"1 2 3 3 PICK", "4: 1\n3: 2\n2: 3\n1: 1\n"},
        Case{"1 2 DEPTH", "3: 1\n2: 2\n1: 2\n"}, Case{"1 2 CLEAR", ""},
        Case{"1 2 5 ROLL", "Error: Too Few Arguments"}, Case{"DROP", "Error: Too Few Arguments"},
        // Comparison and logic.
        Case{"1 2 <", "1: 1\n"}, Case{"2 2 \\<=", "1: 1\n"}, Case{"1 2 \\=/", "1: 1\n"},
        Case{"\"a\" \"b\" <", "1: 1\n"}, Case{"{ 1 } { 1 } ==", "1: 1\n"},
        Case{"1 0 AND 1 0 OR 1 NOT 1 1 XOR", "4: 0\n3: 1\n2: 0\n1: 0\n"},
        Case{"'X' 'X' SAME", "1: 1\n"},
        Case{"5 'A' STO 'A' 'B' 2 \\->LIST DUP EVAL", "3: { A B }\n2: 5\n1: 'B'\n"},
        // Strings and lists.
        Case{"\"ab\" \"cd\" +", "1: \"abcd\"\n"}, Case{"\"n=\" 5 +", "1: \"n=5\"\n"},
        Case{"{ 1 2 } 3 +", "1: { 1 2 3 }\n"}, Case{"{ 1 } { 2 \"a\" X } +", "1: { 1 2 \"a\" X }\n"},
        Case{"1 2 3 3 \\->LIST", "1: { 1 2 3 }\n"}, Case{"{ 4 5 } LIST\\->", "3: 4\n2: 5\n1: 2\n"},
        Case{"{ 4 5 6 } 2 GET", "1: 5\n"}, Case{"{ 4 5 6 } 2 9 PUT", "1: { 4 9 6 }\n"},
        Case{"{ 4 5 6 } HEAD { 4 5 6 } TAIL", "2: 4\n1: { 5 6 }\n"},
        Case{"{ 4 5 6 } 6 POS \"hello\" \"ll\" POS", "2: 3\n1: 3\n"},
        Case{"\"hello\" 2 4 SUB { 1 2 3 4 } 2 3 SUB", "2: \"ell\"\n1: { 2 3 }\n"},
        Case{"\"A\" NUM 66 CHR", "2: 65\n1: \"B\"\n"}, Case{"\"abc\" SIZE { 1 2 } SIZE", "2: 3\n1: 2\n"},
        Case{"{ 1 2 } 5 GET", "Error: Bad Argument Value"},
        Case{"12.5 \\->STR", "1: \"12.5\"\n"}, Case{"\"1 2 +\" STR\\->", "1: 3\n"},
        Case{"\"1 +\" OBJ\\->", "Error: Too Few Arguments"},
        Case{"\"{ 1\" STR\\->", "Error: Invalid Syntax"},
        Case{"1 TYPE \"a\" TYPE { } TYPE 'X' TYPE \\<< \\>> TYPE 'X+1' TYPE # 1d TYPE",
             "7: 0\n6: 2\n5: 5\n4: 6\n3: 8\n2: 9\n1: 10\n"},
        Case{"\"a\nb\"", "1: \"a\\010b\"\n"},
        Case{"\"a\rb\tc\"", "1: \"a\\013b\\009c\"\n"},
        // Counted strings and comments.
        Case{"C$ 12 { HOME D B }", "1: \"{ HOME D B }\"\n"}, Case{"C$ 3 a\"b 1", "2: \"a\"b\"\n1: 1\n"},
        Case{"1 @ a comment @ 2 @ to the end", "2: 1\n1: 2\n"},
        Case{"C$ 9 abc", "Error: Invalid Syntax"},
        // Algebraics and names.
        Case{"'X^2+1'", "1: 'X^2+1'\n"}, Case{"3 'X' STO 'X^2+1' EVAL", "1: 10\n"},
        Case{"'X' 1 +", "1: 'X+1'\n"}, Case{"'X' SIN 2 *", "1: 'SIN(X)*2'\n"},
        Case{"'A-(B-C)' '-5^2' '(-5)^2'", "3: 'A-(B-C)'\n2: '-(5^2)'\n1: '(-5)^2'\n"},
        Case{"'(-5)^2' EVAL '-5^2' EVAL", "2: 25\n1: -25\n"},
        Case{"'X+1' \\->NUM", "Error: Undefined Name"}, Case{"Y", "1: 'Y'\n"},
        Case{"'X+' ", "Error: Invalid Syntax"},
        // Variables and directories.
        Case{"5 'A' STO A A *", "1: 25\n"}, Case{"'A' RCL", "Error: Undefined Name"},
        Case{"'D' CRDIR D 1 'V' STO PATH HOME PATH", "2: { HOME D }\n1: { HOME }\n"},
        Case{"'D' CRDIR D 'E' CRDIR E 7 'V' STO HOME { HOME D E } EVAL V PATH",
             "2: 7\n1: { HOME D E }\n"},
        Case{"1 'UP' STO 'D' CRDIR D UP", "1: 1\n"},
        Case{"'D' CRDIR D UPDIR PATH", "1: { HOME }\n"},
        Case{"1 'A' STO 2 'B' STO VARS { A } PURGE VARS 'NONE' PURGE", "2: { B A }\n1: { B }\n"},
        Case{"'D' CRDIR D 1 'V' STO HOME 'D' PURGE", "Error: Non-Empty Directory"},
        Case{"'D' CRDIR D 1 'V' STO HOME 'D' PGDIR VARS", "1: { }\n"},
        Case{"'D' CRDIR 'D' CRDIR", "Error: Name Conflict"},
        Case{"'D' CRDIR 1 'D' STO", "Error: Directory Not Allowed"},
        Case{"1 'A' STO 'A' VTYPE 'Z' VTYPE", "2: 0\n1: -1\n"},
        // Program structures.
        Case{"\\<< 1 2 + \\>> EVAL", "1: 3\n"},
        Case{"1 IF 1 THEN 2 ELSE 3 END", "2: 1\n1: 2\n"},
        Case{"IF 0 THEN 2 ELSE 3 END", "1: 3\n"}, Case{"IF 0 THEN 2 END", ""},
        Case{"2 CASE DUP 1 == THEN \"one\" END DUP 2 == THEN \"two\" END \"many\" END",
             "2: 2\n1: \"two\"\n"},
        Case{"5 CASE DUP 1 == THEN \"one\" END \"many\" END", "2: 5\n1: \"many\"\n"},
        Case{"0 1 5 FOR i i + NEXT", "1: 15\n"}, Case{"0 10 1 FOR i i + -3 STEP", "1: 22\n"},
        Case{"0 1 3 START 1 + NEXT", "1: 3\n"}, Case{"1 3 FOR i i 2 STEP", "2: 1\n1: 3\n"},
        Case{"1 WHILE DUP 100 < REPEAT 2 * END", "1: 128\n"},
        Case{"1 DO 3 * UNTIL DUP 50 > END", "1: 81\n"},
        Case{"IFERR 1 0 / THEN ERRM ELSE \"ok\" END", "3: 1\n2: 0\n1: \"Infinite Result\"\n"},
        Case{"IFERR \"boom\" DOERR THEN ERRM ERRN END", "2: \"boom\"\n1: # 458752d\n"},
        Case{"# 202h DOERR", "Error: Bad Argument Type"},
        Case{"1 2 \\-> a b \\<< a b - \\>>", "1: -1\n"}, Case{"3 4 \\-> a b 'a*b'", "1: 12\n"},
        Case{"\\<< \\-> n \\<< IF n 1 \\<= THEN 1 ELSE n 1 - FACT n * END \\>> \\>> 'FACT' STO 10 FACT",
             "1: 3628800\n"},
        Case{"5 \\-> x \\<< 7 'x' STO x \\>>", "1: 7\n"},
        Case{"\\<< \\<< x \\>> \\>> EVAL EVAL", "1: 'x'\n"},
        Case{"1 \\-> x \\<< \\<< x \\>> \\>> EVAL", "Error: Undefined Local Name"},
        Case{"1 IF THEN", "Error: Invalid Syntax"}, Case{"1 END", "Error: Invalid Syntax"},
        Case{"\\<< 1", "Error: Invalid Syntax"}, Case{"IF \"a\" THEN 1 END", "Error: Bad Argument Type"},
        Case{"\\<< DO 1 UNTIL 0 END \\>> EVAL", "Error: Interrupted"},
        Case{"\\<< R \\>> 'R' STO R", "Error: Insufficient Memory"},
        // Objects nest only so deep: walking them must never exhaust the stack.
        Case{"{ } 1 1000 START 1 \\->LIST NEXT", "Error: Insufficient Memory"},
        Case{"'X' 1 1000 START 1 + NEXT", "Error: Insufficient Memory"},
        Case{"1 1000 START 'D' CRDIR D NEXT", "Error: Insufficient Memory"},
        // Flags.
        Case{"-51 SF 1.5 -51 FS?", "2: 1,5\n1: 1\n"},
        Case{"5 SF 5 FS? 5 FC? 5 FS?C 5 FS?", "4: 1\n3: 0\n2: 1\n1: 0\n"},
        Case{"-17 SF 3 SF RCLF", "1: { # 65536d # 4d }\n"},
        Case{"RCLF 7 SF STOF 7 FS?", "1: 0\n"}, Case{"0 SF", "Error: Bad Argument Value"},
        Case{"4 TRANSIO", "Error: Bad Argument Value"}));

// One calculator runs all four lines, so their order matters: each line is read with the mark that
// the line before it left set.
TEST(Language, FractionMarkCommaReadsAndShows) {
  Calculator c;
  // A line is read whole before it runs: the mark set by a line applies
  // from the next one.
  EXPECT_EQ(RunLine(c, "-51 SF 1,5"), "Error: Invalid Syntax");
  // The same flag on a line of its own. It leaves nothing on the stack and is in force when the
  // next line is read.
  EXPECT_EQ(RunLine(c, "-51 SF"), "");
  // The comma is now the mark in a plain number, in an algebraic and in a list, for reading as
  // well as showing. 1,5 times 2 is 3, which shows no mark at all.
  EXPECT_EQ(RunLine(c, "1,5 2 * 'X*2,5' { 1,5 }"), "3: 3\n2: 'X*2,5'\n1: { 1,5 }\n");
  // The flag is still set while this line is read, so 1,5 is one number. By the time the stack is
  // shown CF has cleared the flag, hence 1.5. CLEAR removes the three objects left by the line
  // before.
  EXPECT_EQ(RunLine(c, "CLEAR -51 CF 1,5"), "1: 1.5\n");
}

// Running a line is not all or nothing: the commands before the failing one keep their effect, and
// the failing one gives back its arguments.
TEST(Language, FailedCommandKeepsWhatWentBefore) {
  Calculator c;
  // The subtraction fails on the string, after the 1 has been stored in A and 5 and "x" have been
  // pushed.
  EXPECT_EQ(RunLine(c, "1 'A' STO 5 \"x\" -"), "Error: Bad Argument Type");
  // Recalling A proves that the store survived. Its 1 lands on level 1, above the two arguments
  // the subtraction left at levels 2 and 3.
  EXPECT_EQ(RunLine(c, "A"), "3: 5\n2: \"x\"\n1: 1\n");
}

}  // namespace
}  // namespace jov::sim
