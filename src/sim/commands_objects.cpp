// EVAL →LIST LIST→ OBJ→ →STR STR→ SIZE GET PUT HEAD TAIL POS SUB NUM CHR
// TYPE IFT IFTE

#include <algorithm>
#include <cmath>

#include "sim/command_support.h"
#include "sim/commands.h"
#include "sim/display.h"

namespace jov::sim {
namespace {

CalcError EvalCmd(Calculator& c) {
  if (CalcError e = c.Need(1); e != CalcError::None) return e;
  // Taken off the stack first, so the evaluation works on the levels below and `o` stays valid
  // while the stack changes.
  Object o = c.Pop();
  return c.Eval(o);
}

CalcError ToList(Calculator& c) {
  if (CalcError e = c.Need(1); e != CalcError::None) return e;
  size_t n = 0;
  if (CalcError e = CountArg(c.Level(1), n); e != CalcError::None) return e;
  // The second check covers the count itself plus the n elements, and keeps the iterators below
  // inside the stack.
  if (CalcError e = c.Need(n + 1); e != CalcError::None) return e;
  auto& s = c.Stack();
  // The n objects under the count, deepest first: from 7 8 9 2 it takes 8 and 9, the result
  // replaces three levels, and 7 stays. A count of 0 gives an empty list.
  std::vector<Object> items(s.end() - 1 - static_cast<long>(n), s.end() - 1);
  return NestedResult(c, n + 1, Object::List(std::move(items)));
}

// The caller must have checked that level 1 is a list. The elements go back in order with their
// count on top, so { 5 6 } becomes 5 6 2, which →LIST would turn into the list again.
CalcError Explode(Calculator& c) {
  Object list = c.Pop();
  for (const Object& o : list.Items()) c.Push(o);
  c.Push(Object::Real(static_cast<double>(list.Items().size())));
  return CalcError::None;
}

CalcError FromList(Calculator& c) {
  if (CalcError e = c.Need(1); e != CalcError::None) return e;
  if (c.Level(1).type != ObjType::List) return CalcError::BadArgumentType;
  return Explode(c);
}

// Parses a string as a command line and runs it; a string that does not
// parse stays where it was.
CalcError FromString(Calculator& c) {
  if (CalcError e = c.Need(1); e != CalcError::None) return e;
  if (c.Level(1).type != ObjType::String) return CalcError::BadArgumentType;
  // The whole string is parsed into the block before it is dropped. An error while the block runs
  // therefore comes after the string has gone.
  Block b;
  ParseResult r = ParseCommandLine(c.Level(1).text, c.Parsing(), b);
  if (r.error != CalcError::None) return r.error;
  c.Drop(1);
  return c.RunBlock(b);
}

CalcError ObjFrom(Calculator& c) {
  if (CalcError e = c.Need(1); e != CalcError::None) return e;
  switch (c.Level(1).type) {
    case ObjType::List: return Explode(c);
    case ObjType::String: return FromString(c);
    default: return CalcError::BadArgumentType;
  }
}

CalcError ToString(Calculator& c) {
  if (CalcError e = c.Need(1); e != CalcError::None) return e;
  // A string is already text and stays as it is.
  if (c.Level(1).type == ObjType::String) return CalcError::None;
  return StringResult(c, 1, DisplayObject(c.Level(1), c.Display()));
}

// Counts bytes in a string and top-level elements in a list, so a nested list counts as one. A
// real or a name has size 1.
CalcError Size(Calculator& c) {
  if (CalcError e = c.Need(1); e != CalcError::None) return e;
  const Object& o = c.Level(1);
  double n = 0;
  switch (o.type) {
    case ObjType::String: n = static_cast<double>(o.text.size()); break;
    case ObjType::List: n = static_cast<double>(o.Items().size()); break;
    case ObjType::Real:
    case ObjType::Name: n = 1; break;
    default: return CalcError::BadArgumentType;
  }
  Replace(c, 1, Object::Real(n));
  return CalcError::None;
}

// A position 1..size.
CalcError Position(const Object& o, size_t size, size_t& pos) {
  // CountArg lets 0 through, so it is refused here. With an empty list no position is valid.
  if (CalcError e = CountArg(o, pos); e != CalcError::None) return e;
  return pos < 1 || pos > size ? CalcError::BadArgumentValue : CalcError::None;
}

CalcError Get(Calculator& c) {
  if (CalcError e = c.Need(2); e != CalcError::None) return e;
  const Object& list = c.Level(2);
  if (list.type != ObjType::List) return CalcError::BadArgumentType;
  size_t pos = 0;
  if (CalcError e = Position(c.Level(1), list.Items().size(), pos); e != CalcError::None) return e;
  // Copied out first, since Replace removes the list that holds it.
  Object item = list.Items()[pos - 1];
  Replace(c, 2, std::move(item));
  return CalcError::None;
}

CalcError Put(Calculator& c) {
  if (CalcError e = c.Need(3); e != CalcError::None) return e;
  const Object& list = c.Level(3);
  if (list.type != ObjType::List) return CalcError::BadArgumentType;
  size_t pos = 0;
  if (CalcError e = Position(c.Level(2), list.Items().size(), pos); e != CalcError::None) return e;
  // Works on a copy of the elements and builds a new list from it. The position must already
  // exist, so PUT cannot lengthen a list. NestedResult is needed because the new element may
  // itself be deeply nested.
  std::vector<Object> items = list.Items();
  items[pos - 1] = c.Level(1);
  return NestedResult(c, 3, Object::List(std::move(items)));
}

// HEAD of a list is the bare element, HEAD of a string a string of one character. TAIL of a single
// element or character is empty. Empty arguments are refused, as they have no first element.
CalcError HeadTail(Calculator& c, bool head) {
  if (CalcError e = c.Need(1); e != CalcError::None) return e;
  const Object& o = c.Level(1);
  if (o.type == ObjType::List) {
    const auto& items = o.Items();
    if (items.empty()) return CalcError::BadArgumentValue;
    Object r = head ? items.front() : Object::List({items.begin() + 1, items.end()});
    Replace(c, 1, std::move(r));
    return CalcError::None;
  }
  if (o.type == ObjType::String) {
    if (o.text.empty()) return CalcError::BadArgumentValue;
    return StringResult(c, 1, head ? o.text.substr(0, 1) : o.text.substr(1));
  }
  return CalcError::BadArgumentType;
}

CalcError Head(Calculator& c) { return HeadTail(c, true); }
CalcError Tail(Calculator& c) { return HeadTail(c, false); }

CalcError Pos(Calculator& c) {
  if (CalcError e = c.Need(2); e != CalcError::None) return e;
  const Object& where = c.Level(2);
  const Object& what = c.Level(1);
  // Positions count from 1, which leaves 0 for "not found": "HELLO" "L" gives 3. In a list only
  // the top-level elements are compared, by SameObject. An empty search string is found at 1.
  size_t found = 0;
  if (where.type == ObjType::List) {
    const auto& items = where.Items();
    auto it = std::find_if(items.begin(), items.end(),
                           [&](const Object& o) { return SameObject(o, what); });
    if (it != items.end()) found = static_cast<size_t>(it - items.begin()) + 1;
  } else if (where.type == ObjType::String && what.type == ObjType::String) {
    size_t at = where.text.find(what.text);
    if (at != std::string::npos) found = at + 1;
  } else {
    return CalcError::BadArgumentType;
  }
  Replace(c, 2, Object::Real(static_cast<double>(found)));
  return CalcError::None;
}

CalcError Sub(Calculator& c) {
  if (CalcError e = c.Need(3); e != CalcError::None) return e;
  const Object& o = c.Level(3);
  if (c.Level(2).type != ObjType::Real || c.Level(1).type != ObjType::Real) {
    return CalcError::BadArgumentType;
  }
  // -1 marks an object that is neither a string nor a list.
  double size = o.type == ObjType::String ? static_cast<double>(o.text.size())
                : o.type == ObjType::List ? static_cast<double>(o.Items().size())
                                          : -1;
  if (size < 0) return CalcError::BadArgumentType;
  // Positions lose their fraction and are pulled into 1..size: 0 to 2 becomes 1 to 2, and an end
  // past the last element becomes the size.
  double first = std::max(1.0, std::floor(c.Level(2).real));
  double last = std::min(size, std::floor(c.Level(1).real));
  auto from = static_cast<size_t>(first) - 1;
  // Both ends are included: 2 to 3 gives an offset of 1 and a count of 2. The test keeps an end
  // before the start from turning into a negative difference, and the count is then 0.
  size_t count = last >= first ? static_cast<size_t>(last - first) + 1 : 0;
  if (o.type == ObjType::String) return StringResult(c, 3, o.text.substr(from, count));
  const auto& items = o.Items();
  // Keeps a start past the end within the vector: for three elements and a start of 10, the offset
  // 9 becomes 3, and with a count of 0 the result is an empty list.
  auto begin = items.begin() + static_cast<long>(std::min(from, items.size()));
  Replace(c, 3, Object::List({begin, begin + static_cast<long>(count)}));
  return CalcError::None;
}

CalcError Num(Calculator& c) {
  if (CalcError e = c.Need(1); e != CalcError::None) return e;
  const Object& o = c.Level(1);
  if (o.type != ObjType::String) return CalcError::BadArgumentType;
  // Only the first byte counts, and an empty string gives 0. The cast to unsigned char keeps codes
  // from 128 up positive where char is signed: \x8D gives 141.
  double code = o.text.empty() ? 0 : static_cast<unsigned char>(o.text[0]);
  Replace(c, 1, Object::Real(code));
  return CalcError::None;
}

CalcError Chr(Calculator& c) {
  if (CalcError e = c.Need(1); e != CalcError::None) return e;
  size_t code = 0;
  if (CalcError e = CountArg(c.Level(1), code); e != CalcError::None) return e;
  // A character is one byte, so 255 is the highest code. NUM gives the same number back.
  if (code > 255) return CalcError::BadArgumentValue;
  return StringResult(c, 1, std::string(1, static_cast<char>(code)));
}

CalcError Type(Calculator& c) {
  if (CalcError e = c.Need(1); e != CalcError::None) return e;
  // The real calculator's parser makes a word of an attached library an
  // XLIB name (type 14); here it stays a name until it is evaluated.
  const Object& o = c.Level(1);
  // Local names are left out, and the library is tested for null before it is searched, as none
  // may be attached.
  const bool libraryWord =
      o.type == ObjType::Name && !o.local && c.AttachedLibrary() != nullptr && c.AttachedLibrary()->Find(o.text) != nullptr;
  Replace(c, 1, Object::Real(libraryWord ? 14 : TypeNumber(o)));
  return CalcError::None;
}

// Zero is false and any other number true. On an error `t` is not written.
CalcError TestValue(const Object& o, bool& t) {
  if (o.type == ObjType::Real) {
    t = o.real != 0;
  } else if (o.type == ObjType::Binary) {
    t = o.bin != 0;
  } else {
    return CalcError::BadArgumentType;
  }
  return CalcError::None;
}

CalcError Ift(Calculator& c) {
  if (CalcError e = c.Need(2); e != CalcError::None) return e;
  bool t = false;
  // The test is checked while both arguments are still on the stack, so a wrong type leaves them
  // there. After that both are removed whether or not the action runs, and the action sees only
  // what lay below them.
  if (CalcError e = TestValue(c.Level(2), t); e != CalcError::None) return e;
  Object action = c.Pop();
  c.Drop(1);
  return t ? c.Eval(action) : CalcError::None;
}

CalcError Ifte(Calculator& c) {
  if (CalcError e = c.Need(3); e != CalcError::None) return e;
  bool t = false;
  if (CalcError e = TestValue(c.Level(3), t); e != CalcError::None) return e;
  // Level 1 holds the object for false and level 2 the one for true, so this order of pops must
  // stay. Only the chosen one is evaluated; the other is discarded.
  Object no = c.Pop();
  Object yes = c.Pop();
  c.Drop(1);
  return c.Eval(t ? yes : no);
}

constexpr CommandDef kCommands[] = {
    {"EVAL", EvalCmd},       {"\x8DLIST", ToList}, {"LIST\x8D", FromList}, {"OBJ\x8D", ObjFrom},
    {"\x8DSTR", ToString},   {"STR\x8D", FromString}, {"SIZE", Size},      {"GET", Get},
    {"PUT", Put},            {"HEAD", Head},       {"TAIL", Tail},         {"POS", Pos},
    {"SUB", Sub},            {"NUM", Num},         {"CHR", Chr},           {"TYPE", Type},
    {"IFT", Ift},            {"IFTE", Ifte},
};

}  // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const CommandDef> ObjectCommands() { return kCommands; }

}  // namespace jov::sim
