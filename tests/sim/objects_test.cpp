// Objects and their text: display of each type, parse-and-display round
// trips in both layouts, the binary image, the TRANSIO translation codes.

#include <gtest/gtest.h>

#include <memory>

#include "sim/algebraic.h"
#include "sim/binary_image.h"
#include "sim/charset.h"
#include "sim/commands.h"
#include "sim/display.h"
#include "sim/memory_file.h"
#include "sim/parser.h"

namespace jov::sim {
namespace {

// Reads one object from text in line escapes. The mark is passed in because the parser takes it
// from its options, not from a calculator's flag.
Object Parse(const std::string& lineText, char mark = '.') {
  ParseOptions opt;
  opt.fractionMark = mark;
  Object o;
  ParseResult r = ParseOneObject(DecodeFromLine(lineText, 3), opt, o);
  // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value.
  // After a failure the caller therefore goes on with whatever the parser left in the object.
  EXPECT_EQ(r.error, CalcError::None) << lineText;
  return o;
}

// The one-line display in line escapes. The last argument of EncodeForLine makes a line break
// appear as \010; without it, as for the layouts below, the break goes out as CR LF.
std::string Show(const Object& o, char mark = '.', int base = 10) {
  DisplayOptions opt;
  opt.fractionMark = mark;
  opt.binaryBase = base;
  return EncodeForLine(DisplayObject(o, opt), 3, true);
}

struct Shown {
  const char* text;     // as written, with line escapes
  const char* display;  // one-line display
};

// Both texts of a case are in code 3 escapes, so the display can be fed straight back to Parse.
class DisplayTest : public ::testing::TestWithParam<Shown> {};

TEST_P(DisplayTest, ShowsAndReadsBack) {
  Object o = Parse(GetParam().text);
  std::string shown = Show(o);
  EXPECT_EQ(shown, GetParam().display);
  // The two texts may differ while the object stays the same: "# FFh" shows as "# 255d", and a
  // number written with 15 digits shows 12. What counts is that the shorter or rewritten form
  // reads as an equal object.
  Object again = Parse(shown);
  EXPECT_TRUE(SameObject(o, again)) << shown;
  // The readable layout reads back to the same object too.
  std::string layout = EncodeForLine(LayoutObject(o, DisplayOptions{}), 3);
  // The layout is spread over several lines, so this also checks that added line breaks and
  // indents do not change the object.
  EXPECT_TRUE(SameObject(o, Parse(layout))) << layout;
}

// The power cases show how operators group. '2^3^4' and '(2^3)^4' keep different displays, so the
// first means 2^(3^4). In '-X^2' the minus applies to the whole power, which the display spells
// out as '-(X^2)'. A lone X gains quotes, but inside a list X and 'Y' each stay as written. A
// comment between @ signs is not part of the program and disappears.
INSTANTIATE_TEST_SUITE_P(
    EachType, DisplayTest,
    ::testing::Values(
        Shown{"3", "3"}, Shown{"-1.50", "-1.5"}, Shown{"6.02E23", "6.02E23"}, Shown{".5", ".5"},
        Shown{"1.23456789012345", "1.23456789012"}, Shown{"-1E-20", "-1E-20"},
        Shown{"#255d", "# 255d"}, Shown{"# FFh", "# 255d"}, Shown{"# 101b", "# 5d"},
        Shown{"\"text\"", "\"text\""}, Shown{"\"two\nlines\"", "\"two\\010lines\""},
        Shown{"\"\\GS\\Ga\"", "\"\\GS\\Ga\""}, Shown{"C$ 4 {ab}", "\"{ab}\""},

        Shown{"'X'", "'X'"}, Shown{"X", "'X'"},
        // Names that quotes would turn into an algebraic (or nothing) show bare.
        Shown{"%%VX", "%%VX"}, Shown{"A+B", "A+B"}, Shown{"X?", "X?"},
        Shown{"{ 1 \"a\" X 'Y' { } }", "{ 1 \"a\" X 'Y' { } }"},
        Shown{"{}", "{ }"}, Shown{"\\<<\\>>", "\\<< \\>>"},
        Shown{"\\<< 1 2 + @ add @ \\>>", "\\<< 1 2 + \\>>"},
        Shown{"\\<< IF DUP THEN 1 ELSE 2 END \\>>", "\\<< IF DUP THEN 1 ELSE 2 END \\>>"},
        Shown{"\\<< CASE DUP 1 == THEN 1 END 2 END \\>>", "\\<< CASE DUP 1 == THEN 1 END 2 END \\>>"},
        Shown{"\\<< 1 5 FOR i i NEXT 1 2 START 1 STEP \\>>", "\\<< 1 5 FOR i i NEXT 1 2 START 1 STEP \\>>"},
        Shown{"\\<< WHILE 1 REPEAT 2 END DO 3 UNTIL 4 END \\>>", "\\<< WHILE 1 REPEAT 2 END DO 3 UNTIL 4 END \\>>"},
        Shown{"\\<< IFERR 1 THEN 2 END \\>>", "\\<< IFERR 1 THEN 2 END \\>>"},
        Shown{"\\<< \\-> a b \\<< a b + \\>> \\>>", "\\<< \\-> a b \\<< a b + \\>> \\>>"},
        Shown{"\\<< \\-> a 'a^2' \\>>", "\\<< \\-> a 'a^2' \\>>"}, Shown{"\\<< \\-> a '5' \\>>", "\\<< \\-> a '5' \\>>"},
        Shown{"'X^2+1'", "'X^2+1'"}, Shown{"'SIN(X)*(Y-1)/2'", "'SIN(X)*(Y-1)/2'"},
        Shown{"'2^3^4'", "'2^3^4'"}, Shown{"'(2^3)^4'", "'(2^3)^4'"}, Shown{"'-X^2'", "'-(X^2)'"},
        Shown{"'\\v/X+\\v/(X+1)'", "'\\v/X+\\v/(X+1)'"}, Shown{"'MOD(A,3)\\<=B'", "'MOD(A,3)\\<=B'"},
        Shown{"DIR A 1 B DIR C \"x\" END END", "DIR A 1 B DIR C \"x\" END END"},
        Shown{"\\<< \\->NUM \\->LIST OBJ\\-> \\=/ \\pi \\>>", "\\<< \\->NUM \\->LIST OBJ\\-> \\=/ \\pi \\>>"}));

// Between quotes it would not read back: the layout counts it instead.
TEST(Display, StringWithADoubleQuote) {
  // The count of 4 covers a, the double quote, b and the line feed; the list's closing brace comes
  // after them.
  Object o = Parse("{ C$ 4 a\"b\n }");
  EXPECT_EQ(Show(o), "{ \"a\"b\\010\" }");
  std::string layout = LayoutObject(o, DisplayOptions{});
  // This is the calculator's own text, so the line feed is a single character and the count is
  // still 4.
  EXPECT_EQ(layout, "{ C$ 4 a\"b\n }\n");
  // Encoding turns the line feed into CR LF, which would upset the count, but Parse decodes the
  // line before the parser counts.
  EXPECT_TRUE(SameObject(o, Parse(EncodeForLine(layout, 3))));
}

TEST(Display, FractionMarkAndBase) {
  Object o = Parse("{ 1,5 # 255d }", ',');
  EXPECT_EQ(Show(o, ','), "{ 1,5 # 255d }");
  // The mark and the base belong to the display and not to the object: what was read as 1,5 and
  // 255d shows as 1.5 and FFh.
  EXPECT_EQ(Show(o, '.', 16), "{ 1.5 # FFh }");
  EXPECT_EQ(Show(Parse("'X*2,5'", ','), ','), "'X*2,5'");
}

TEST(Display, LayoutPutsStructureWordsOnLinesOfTheirOwn) {
  Object o = Parse("\\<< \\-> n \\<< IF n 0 > THEN \"a\nb\" ELSE { 1 2 } END \\>> \\>>");
  // Each level indents by two spaces, and a short list stays on one line. The second line of the
  // string is not indented, because the added blanks would become part of the string.
  EXPECT_EQ(EncodeForLine(LayoutObject(o, DisplayOptions{}), 3),
            "\\<<\r\n  \\-> n\r\n  \\<<\r\n    IF\r\n      n 0 >\r\n    THEN\r\n"
            "      \"a\r\nb\"\r\n    ELSE\r\n      { 1 2 }\r\n    END\r\n  \\>>\r\n\\>>\r\n");
}

// A text the parser must refuse, and the part of it that the message must quote.
struct Bad {
  const char* text;
  const char* rest;  // what the Kermit error message quotes
};

class SyntaxErrorTest : public ::testing::TestWithParam<Bad> {};

TEST_P(SyntaxErrorTest, QuotesTheOffendingText) {
  std::string text = DecodeFromLine(GetParam().text, 3);
  Object o;
  ParseResult r = ParseOneObject(text, ParseOptions{}, o);
  // The offset is used only once the error is certain; ASSERT ends the case otherwise.
  ASSERT_EQ(r.error, CalcError::InvalidSyntax);
  // The offset counts characters of the decoded text, so the message must be built from that same
  // text and not from the escaped one.
  std::string msg = SyntaxErrorMessage(text, r.errorOffset);
  EXPECT_EQ(EncodeForLine(msg, 3, true), std::string("Invalid Syntax\\010\\|>") + GetParam().rest);
}

// The quote starts at the offending word and stops at the end of its line: "3X 4" leaves out the
// line with the 5. For something left open it starts where that began, as with IF, an opening
// quote or a C$ whose count runs past the end. "1 2" fails at the 2 because only one object is
// wanted.
INSTANTIATE_TEST_SUITE_P(
    Texts, SyntaxErrorTest,
    ::testing::Values(Bad{"1 2", "2"}, Bad{"\\<< 1 IF 2 \\>>", "IF 2 \\>>"},
                      Bad{"\\<< 1\n  2 3X 4\n  5 \\>>", "3X 4"}, Bad{"{ 1 END }", "END }"},
                      Bad{"'X+'", "'X+'"}, Bad{"\"open", "\"open"}, Bad{"# 12Z", "# 12Z"},
                      Bad{"DIR A END", "END"}, Bad{"DIR A1234567890123456789012345678901234567890123456789012345678901234567890"
                                                   "1234567890123456789012345678901234567890123456789012345678 1 END",
                                                   "A1234567890123456789012345678901234567890123456789012345678901234567890"
                                                   "1234567890123456789012345678901234567890123456789012345678 1 END"},
                      Bad{"", ""}, Bad{"THEN", "THEN"},
                      Bad{"\\<< FOR 1 NEXT \\>>", "1 NEXT \\>>"}, Bad{"C$ 5 ab", "C$ 5 ab"}));

TEST(Parse, DeepNestingIsRefusedNotFollowed) {
  // Each opener nests in its own way: lists, programs, structures, parentheses, a prefix minus,
  // and a power whose right side is again a power. \xAB is the character that opens a program.
  for (const char* open : {"{ ", "\xAB ", "IF ", "'(", "'-", "'2^"}) {
    std::string text;
    for (int i = 0; i < 100000; ++i) text += open;
    Object o;
    // Nothing is ever closed, so an error is due in any case. The point is that the call comes
    // back at all, where following 100000 levels by recursion could exhaust the stack.
    EXPECT_EQ(ParseOneObject(text, ParseOptions{}, o).error, CalcError::InvalidSyntax) << open;
  }
  // No parentheses here, yet the tree is deep: each + takes the whole sum so far as its left side,
  // so 1000 terms make about 1000 levels.
  std::string sum = "'X";
  for (int i = 0; i < 1000; ++i) sum += "+1";
  Object o;
  // With its closing quote the text is well formed, so only its depth can be the reason for
  // refusing it.
  EXPECT_EQ(ParseOneObject(sum + "'", ParseOptions{}, o).error, CalcError::InvalidSyntax);
}

// A deep expression shows with parentheses, which must not make it too
// deep to read back.
TEST(Parse, DeepAlgebraicReadsBackFromItsDisplay) {
  // \x83 is the square root sign. The texts go to the parser directly, without Parse, so they hold
  // calculator characters and not escapes.
  for (const char* prefix : {"\x83", "-", "SIN("}) {
    std::string text = "'";
    for (int i = 0; i < 120; ++i) text += prefix;
    text += "X";
    // Only "SIN(" opens a parenthesis, so only it needs 120 closing ones.
    if (prefix[0] == 'S') text += std::string(120, ')');
    text += "'";
    Object o;
    ASSERT_EQ(ParseOneObject(text, ParseOptions{}, o).error, CalcError::None) << prefix;
    Object again;
    EXPECT_EQ(ParseOneObject(DisplayObject(o, DisplayOptions{}), ParseOptions{}, again).error,
              CalcError::None) << prefix;
    EXPECT_TRUE(SameObject(o, again)) << prefix;
  }
}

// An algebraic within its own limit may still be too deep inside lists or
// directories: what is read never nests deeper than the calculator keeps.
TEST(Parse, AlgebraicDepthCountsWhatHoldsIt) {
  for (const char* open : {"{ ", "DIR A "}) {
    const std::string close = open[0] == '{' ? " }" : " END";
    // The loop does not say where the limit falls. It walks the number of terms upwards, so that
    // some texts may be read and others refused.
    for (int terms = 140; terms <= 152; ++terms) {
      std::string text = "'X";
      for (int i = 0; i < terms; ++i) text += "+1";
      text += "'";
      for (int wrap = 0; wrap < 4; ++wrap) {
        Object o;
        // A refusal is a valid answer here. What must not happen is that a text is accepted and
        // its object is deeper than the limit.
        if (ParseOneObject(text, ParseOptions{}, o).error == CalcError::None) {
          EXPECT_LE(NestingDepth(o), kMaxObjectDepth) << open << terms << " " << wrap;
        }
        // Each turn puts one more list or directory round the same algebraic, so the four turns
        // test it bare and then inside one, two and three containers.
        text = open + text + close;
      }
    }
  }
}

// Whatever the calculator holds goes through an image, up to the deepest
// nesting it keeps; an image nesting deeper is refused.
TEST(BinaryImage, DeepestNestingRoundTrips) {
  // The third pair opens a program and a structure at once, so its depth grows by more than one
  // level a step and can stop short of the limit.
  for (const auto& [open, close] : {std::pair{"{ ", " }"}, std::pair{"\xAB ", " \xBB"},
                                    std::pair{"\xAB IF 1 THEN ", " END \xBB"}}) {
    std::string text = "1";
    Object o;
    // Wraps the text until the parser refuses one more layer. The text keeps the last form that
    // was accepted.
    while (ParseOneObject(open + text + close, ParseOptions{}, o).error == CalcError::None) {
      text = open + text + close;
    }
    // The object was last handed to a parse that failed, so the accepted text is read again to
    // fill it.
    ASSERT_EQ(ParseOneObject(text, ParseOptions{}, o).error, CalcError::None);
    // Without this lower bound, a parser that refused the very first wrapping would pass with a
    // bare 1.
    EXPECT_GE(NestingDepth(o), kMaxObjectDepth - 3) << open;  // a step nests up to 3 levels
    Object back;
    EXPECT_EQ(ReadBinaryImage(WriteBinaryImage(o), back), CalcError::None) << open;
    EXPECT_TRUE(SameObject(o, back)) << open;
  }
  Object deep = Object::Real(1);
  // Built by hand, since the parser would refuse such a text. The loop runs kMaxObjectDepth + 1
  // times and puts that many lists round the number.
  for (size_t i = 0; i <= kMaxObjectDepth; ++i) deep = Object::List({deep});
  Object back;
  EXPECT_EQ(ReadBinaryImage(WriteBinaryImage(deep), back), CalcError::InvalidSyntax);
}

TEST(BinaryImage, EveryTypeRoundTrips) {
  // One directory holding a program with a local name, an error trap and a loop, a list of mixed
  // types, an algebraic and an empty directory inside it.
  Object o = Parse(
      "DIR P \\<< \\-> a \\<< IFERR a THEN 1 5 FOR i i NEXT END \\>> \\>> L { 1 # 5d \"s\" 'X' }"
      " E 'SIN(X)^2-1' S DIR END END");
  std::string image = WriteBinaryImage(o);
  ASSERT_TRUE(IsBinaryImage(image));
  Object back;
  ASSERT_EQ(ReadBinaryImage(image, back), CalcError::None);
  EXPECT_TRUE(SameObject(o, back));
  // Every cut and every damaged byte is refused or read, never overrun.
  for (size_t n = 0; n < image.size(); ++n) {
    // Every proper prefix must be refused, from the empty one to the one that lacks just the last
    // byte.
    EXPECT_EQ(ReadBinaryImage(image.substr(0, n), back), CalcError::InvalidSyntax) << n;
    std::string damaged = image;
    // XOR with a non-zero value changes the byte in every case, so no turn tests the intact image
    // by accident.
    damaged[n] = static_cast<char>(damaged[n] ^ 0x5A);
    const CalcError e = ReadBinaryImage(damaged, back);
    // Either answer is right: a changed byte inside a string or a number can still give a valid
    // object, only a different one.
    EXPECT_TRUE(e == CalcError::None || e == CalcError::InvalidSyntax) << n;
  }
}

// An image may hold a lone number or name as an algebraic; it reads as the
// object its text '5' or 'X' gives, so a variable got and sent back as text
// is the same object.
TEST(BinaryImage, AnAlgebraicOfALoneNumberOrNameReadsAsItsTextDoes) {
  for (const char* text : {"'6.5E-310'", "'X'"}) {
    Object parsed = Parse(text);
    Expr e;
    // ExprOf gives the expression form of what the parser returned, so that it can be wrapped as
    // an algebraic again below.
    ASSERT_TRUE(ExprOf(parsed, e)) << text;
    Object back;
    // The algebraic is built directly, a form in which the text itself need not arrive, and the
    // reader has to bring it to the same object.
    ASSERT_EQ(ReadBinaryImage(WriteBinaryImage(Object::Algebraic(std::make_shared<const Expr>(e))), back),
              CalcError::None)
        << text;
    EXPECT_TRUE(SameObject(parsed, back)) << text;
  }
}

// An image is outside data: a name no calculator text could hold (a NUL, a
// blank, a number) is refused, as a name and inside an algebraic.
TEST(BinaryImage, ANameTheCalculatorCouldNotHoldIsRefused) {
  // The NUL is built with a length, because a string made from the literal "\0" would be empty.
  for (const std::string& bad : {std::string(1, '\0'), std::string("A B"), std::string("12")}) {
    Object back;
    // Creating the name object directly goes round the parser, so the bad name gets as far as the
    // image.
    EXPECT_EQ(ReadBinaryImage(WriteBinaryImage(Object::Name(bad, true, false)), back), CalcError::InvalidSyntax);
    Expr name;
    name.kind = Expr::Kind::Name;
    name.name = bad;
    Expr sum;
    sum.kind = Expr::Kind::Operator;
    sum.name = "+";
    // The same name as the left operand of a +, so that the check must also reach names below the
    // top of an expression.
    sum.args = {name, Expr{}};
    EXPECT_EQ(ReadBinaryImage(WriteBinaryImage(Object::Algebraic(std::make_shared<const Expr>(sum))), back),
              CalcError::InvalidSyntax);
  }
}

struct Translation {
  const char* calc;  // calculator text, written with C escapes
  int code;
  const char* line;
};

// Each pair is tested in both directions, so only texts that survive the round trip belong in the
// table. One-way forms go in IncomingEscapes.
class TransioTest : public ::testing::TestWithParam<Translation> {};

TEST_P(TransioTest, EncodesAndDecodes) {
  const auto& t = GetParam();
  EXPECT_EQ(EncodeForLine(t.calc, t.code), t.line);
  EXPECT_EQ(DecodeFromLine(t.line, t.code), t.calc);
}

// The codes build up. 0 changes nothing, and 1 sends a line feed as CR LF. 2 also escapes 128 to
// 159 and doubles the backslash, so \x85 becomes \GS while \xAB, which is 171, passes as it is. 3
// goes on to the characters above, where one without a digraph is written in decimal: \xA0 becomes
// \160.
INSTANTIATE_TEST_SUITE_P(
    Codes, TransioTest,
    ::testing::Values(Translation{"a\nb", 0, "a\nb"}, Translation{"a\nb", 1, "a\r\nb"},
                      Translation{"\xAB \x85 \\", 1, "\xAB \x85 \\"},
                      Translation{"\xAB \x85 \\", 2, "\xAB \\GS \\\\"},
                      Translation{"\xAB \x85 \xA0", 3, "\\<< \\GS \\160"},
                      Translation{"\x8D\x8B\x89\x8A\x83\x87", 3, "\\->\\=/\\<=\\>=\\v/\\pi"},
                      // Jovix's whole digraph table, epsilon included.
                      Translation{"\x93\x9C\x87\xFE", 3, "\\Ge\\PI\\pi\\254"}));

TEST(Transio, IncomingEscapes) {
  // A three-digit code wraps at 256: 999 - 3 * 256 = 231, which is \xE7. An unknown escape and a
  // lone backslash at the end stay as they are. The expected literal is split because the A would
  // otherwise be taken as another hex digit.
  EXPECT_EQ(DecodeFromLine("\\999\\065\\xy\\", 3), "\xE7" "A\\xy\\");
  EXPECT_EQ(DecodeFromLine("\\<<", 0), "\\<<");
}

TEST(MemoryFile, SavesAndReadsBackEverything) {
  Calculator c;
  // The line ends inside D and leaves flags of both kinds and the translation code changed, so the
  // file has more than variables to bring back.
  ASSERT_EQ(c.ExecuteLine(DecodeFromLine("'D' CRDIR D \"\\GS\" 'S' STO 1.5 'R' STO 5 SF -51 SF 3 TRANSIO", 3)),
            CalcError::None);
  std::string text = WriteMemoryFile(c);
  Calculator d;
  std::string error;
  ASSERT_TRUE(ReadMemoryFile(text, d, error)) << error;
  // Comparing the two files compares everything the file holds at once; the checks below name
  // single parts, to make a failure easier to place.
  EXPECT_EQ(WriteMemoryFile(d), text);
  // The current directory is restored too, and Path() leaves out HOME.
  EXPECT_EQ(d.Path(), std::vector<std::string>{"D"});
  EXPECT_TRUE(d.Flag(5));
  EXPECT_EQ(d.transio, 3);
  EXPECT_NE(text.find(" R 1.5\r\n"), std::string::npos) << text;  // "." whatever -51 says
}

// Names a user could try to store: every command and structure word, every
// character alone and beside a letter, and odd forms.
std::vector<std::string> CandidateNames() {
  std::vector<std::string> names = {"A",  "dup", "DIR", "END", "IF", "THEN", "\x8D", "1A", "#",
                                    "A B", "A'B", "A@", "", std::string(127, 'N'),
                                    std::string(128, 'N')};
  // Taking the names from the command tables means that a command added to one of these groups is
  // tested without a change here.
  for (auto group : {StackCommands(), ArithmeticCommands(), LogicCommands(), ObjectCommands(),
                     MemoryCommands(), FlagCommands(), ProgramCommands()}) {
    for (const CommandDef& d : group) names.emplace_back(d.name);
  }
  // An int counter can reach 256 and end the loop, which an 8-bit one could not. NUL is left out
  // here and tested with the binary images.
  for (int ch = 1; ch < 256; ++ch) {
    const std::string c(1, static_cast<char>(ch));
    names.insert(names.end(), {c, "A" + c, c + "A"});
  }
  return names;
}

// Whatever a name does to memory, the memory written reads back as itself.
void ExpectMemoryReadsBack(Calculator& c, const std::string& name, const char* how) {
  const std::string text = WriteMemoryFile(c);
  Calculator back;
  std::string error;
  // ASSERT leaves only this function, so the caller's loop goes on with the next name.
  ASSERT_TRUE(ReadMemoryFile(text, back, error))
      << how << " " << EncodeForLine(name, 3, true) << ": " << error;
  // The encoded name keeps control characters readable in the failure message.
  EXPECT_EQ(WriteMemoryFile(back), text) << how << " " << EncodeForLine(name, 3, true);
}

TEST(MemoryFile, EveryNameStoredReadsBack) {
  for (const std::string& name : CandidateNames()) {
    for (const char* command : {"STO", "CRDIR"}) {
      // A new calculator for each name and command keeps an earlier variable from causing a
      // conflict or hiding a fault in this one.
      Calculator c;
      c.Push(Object::Real(1));
      // Pushed as an object and not typed in the line, so that names no line could spell, such as
      // an empty one or "A B", still reach the command.
      c.Push(Object::Name(name));
      (void)c.ExecuteLine(command);  // refused or stored: the memory must read back either way
      ExpectMemoryReadsBack(c, name, command);
    }
    // The second way into memory: a received directory brings its names along without STO or CRDIR
    // ever seeing them.
    auto dir = std::make_shared<Directory>();
    dir->vars.emplace_back(name, Object::Real(1));
    Object image;
    // A refused image leaves nothing to store, so only names that the reader lets through are
    // followed further.
    if (ReadBinaryImage(WriteBinaryImage(Object::Dir(dir)), image) == CalcError::None) {
      Calculator c;
      c.ReplaceHome(image.dir);
      ExpectMemoryReadsBack(c, name, "image");
    }
  }
}

TEST(MemoryFile, NamesOfCommandsAreRefused) {
  Calculator c;
  // Two commands and a structure word. All three lines run on one calculator, and a refused
  // command leaves its arguments on the stack.
  for (const char* line : {"1 'DUP' STO", "'SUB' CRDIR", "1 'END' STO"}) {
    EXPECT_EQ(c.ExecuteLine(line), CalcError::InvalidName) << line;
  }
  EXPECT_EQ(c.MessageOf(CalcError::InvalidName), "Invalid Name");
  // CLEAR removes what the refused lines left. DUPE and SUBS only begin like commands, and a name
  // is refused only when the whole of it is one.
  EXPECT_EQ(c.ExecuteLine("CLEAR 1 'DUPE' STO 'SUBS' CRDIR"), CalcError::None);
  EXPECT_NE(c.Home().Find("DUPE"), nullptr);
  EXPECT_NE(c.Home().Find("SUBS"), nullptr);
}

TEST(MemoryFile, BadFileChangesNothing) {
  Calculator c;
  ASSERT_EQ(c.ExecuteLine("1 'A' STO"), CalcError::None);
  std::string error;
  // The files fail at different depths: nothing at all, a translation code out of range, a path to
  // a directory that is not there, and a directory that never ends.
  for (const char* bad : {"", "VEXSIM MEMORY 1\nTRANSIO 9\n",
                          "VEXSIM MEMORY 1\nTRANSIO 1\nSYSTEM FLAGS 0000000000000000\n"
                          "USER FLAGS 0000000000000000\nPATH { HOME X }\nDIR END\n",
                          "VEXSIM MEMORY 1\nTRANSIO 1\nSYSTEM FLAGS 0000000000000000\n"
                          "USER FLAGS 0000000000000000\nPATH { HOME }\nDIR A\n"}) {
    EXPECT_FALSE(ReadMemoryFile(bad, c, error)) << bad;
    EXPECT_FALSE(error.empty());
    // A was stored before any file was read. It must still be there even when the error comes near
    // the end of the file, so nothing may be replaced before the whole file has been read.
    ASSERT_NE(c.Home().Find("A"), nullptr);
  }
}

}  // namespace
}  // namespace jov::sim
