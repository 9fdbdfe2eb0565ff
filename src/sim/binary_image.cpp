/*
 * Writes an object as a byte image and reads one back. Writer puts a tag letter before each object
 * and a 32-bit count before each string and list, and recurses through lists, programs,
 * expressions and directories. Reader follows the same layout in the same order, so a change to
 * one needs the same change in the other. Reader also tests structure and names, since an image
 * comes from outside. ReadBinaryImage gives out an object only when all the bytes were used and
 * the nesting is within the limit.
 */
#include "sim/binary_image.h"

#include <cstring>
#include <memory>

#include "sim/algebraic.h"
#include "sim/commands.h"
#include "sim/display.h"
#include "sim/parser.h"

namespace jov::sim {
namespace {

// Whether the name, shown as the calculator shows it, reads back as itself.
bool NameReadsBack(const std::string& name, bool quoted) {
  if (name.empty()) return false;
  Object back;
  // Showing and parsing both run with default options, so the answer does not depend on the
  // calculator's current settings.
  const std::string shown = DisplayObject(Object::Name(name, quoted, false), DisplayOptions{});
  return ParseOneObject(shown, ParseOptions{}, back).error == CalcError::None && back.type == ObjType::Name &&
         back.text == name;
}

// The length is given because the literal holds a NUL: built without it, the view would end after
// VXB.
constexpr std::string_view kMagic("VXB\0\x01", 5);
// The reader goes two steps (program, then its body) where the object
// nests one level deeper: this bounds its own recursion, and the object
// read is then held to the calculator's limit like any other.
constexpr int kMaxDepth = 2 * static_cast<int>(kMaxObjectDepth) + 2;

class Writer {
 public:
  void U8(uint8_t v) { out += static_cast<char>(v); }
  void U32(uint32_t v) {
    // Lowest byte first: 258 goes out as 02 01 00 00.
    for (int i = 0; i < 4; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
  }
  void U64(uint64_t v) {
    for (int i = 0; i < 8; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
  }
  void F64(double d) {
    uint64_t v = 0;
    std::memcpy(&v, &d, sizeof v);
    U64(v);
  }
  void Str(const std::string& s) {
    U32(static_cast<uint32_t>(s.size()));
    out += s;
  }

  void Obj(const Object& o) {
    switch (o.type) {
      case ObjType::Real: U8('r'); F64(o.real); return;
      case ObjType::Binary: U8('b'); U64(o.bin); return;
      case ObjType::String: U8('s'); Str(o.text); return;
      case ObjType::Name:
        U8('n');
        // Bit 0 is quoted and bit 1 is local, so a quoted local name has 3 here.
        U8(static_cast<uint8_t>((o.quoted ? 1 : 0) | (o.local ? 2 : 0)));
        Str(o.text);
        return;
      // The command travels by name, not by index, so the image does not depend on the order of
      // the command table; Reader looks the index up again.
      case ObjType::Command: U8('c'); Str(o.text); return;
      case ObjType::List:
        U8('l');
        U32(static_cast<uint32_t>(o.Items().size()));
        for (const Object& e : o.Items()) Obj(e);
        return;
      case ObjType::Program: U8('p'); BlockOf(*o.program); return;
      case ObjType::Algebraic: U8('a'); ExprOf(*o.expr); return;
      case ObjType::Directory:
        U8('d');
        U32(static_cast<uint32_t>(o.dir->vars.size()));
        for (const auto& [name, v] : o.dir->vars) {
          Str(name);
          Obj(v);
        }
        return;
    }
  }

  // A node's object is written only for the kinds Object and Local, and the reader makes the same
  // test on the kind it has just read. An empty block is a count of 0.
  void BlockOf(const Block& b) {
    U32(static_cast<uint32_t>(b.nodes.size()));
    for (const Node& n : b.nodes) {
      U8(static_cast<uint8_t>(n.kind));
      U8(static_cast<uint8_t>((n.hasElse ? 1 : 0) | (n.step ? 2 : 0)));
      Str(n.var);
      U32(static_cast<uint32_t>(n.names.size()));
      for (const auto& name : n.names) Str(name);
      if (n.kind == Node::Kind::Object || n.kind == Node::Kind::Local) Obj(n.obj);
      U32(static_cast<uint32_t>(n.parts.size()));
      for (const Block& part : n.parts) BlockOf(part);
    }
  }

  // Writes the same fields for each kind, so that the reader needs no case split: a name also
  // carries its eight-byte number.
  void ExprOf(const Expr& e) {
    U8(static_cast<uint8_t>(e.kind));
    U8(e.local ? 1 : 0);
    F64(e.number);
    Str(e.name);
    U32(static_cast<uint32_t>(e.args.size()));
    for (const Expr& a : e.args) ExprOf(a);
  }

  std::string out;
};

// Every read checks what is left; every count is checked against it.
class Reader {
 public:
  explicit Reader(std::string_view s) : s_(s) {}

  bool U8(uint8_t& v) {
    if (pos_ >= s_.size()) return false;
    v = static_cast<uint8_t>(s_[pos_++]);
    return true;
  }
  // Little-endian, as Writer puts them.
  template <typename T>
  bool Little(T& v) {
    v = 0;
    for (size_t i = 0; i < sizeof(T); ++i) {
      uint8_t b = 0;
      if (!U8(b)) return false;
      // Each byte lands 8 bits above the one before: 02 01 00 00 gives 2 + 256 = 258.
      v = static_cast<T>(v | static_cast<T>(static_cast<T>(b) << (8 * i)));
    }
    return true;
  }
  bool U32(uint32_t& v) { return Little(v); }
  bool U64(uint64_t& v) { return Little(v); }
  bool F64(double& d) {
    uint64_t v = 0;
    if (!U64(v)) return false;
    std::memcpy(&d, &v, sizeof d);
    return d == d;  // no NaN
  }
  bool Str(std::string& out) {
    uint32_t n = 0;
    // pos_ never passes the size, so the subtraction cannot wrap. A length above what is left is
    // refused before any text is copied.
    if (!U32(n) || n > s_.size() - pos_) return false;
    out.assign(s_.substr(pos_, n));
    pos_ += n;
    return true;
  }
  // A count of items that each take at least one byte.
  bool Count(uint32_t& n) { return U32(n) && n <= s_.size() - pos_; }

  // The depth is passed down with each nested call, and a level past kMaxDepth fails before its
  // tag is read. `o` is assigned only on success.
  bool Obj(Object& o, int depth) {
    uint8_t tag = 0;
    if (depth > kMaxDepth || !U8(tag)) return false;
    switch (tag) {
      case 'r': {
        double d = 0;
        if (!F64(d)) return false;
        o = Object::Real(d);
        return true;
      }
      case 'b': {
        uint64_t v = 0;
        if (!U64(v)) return false;
        o = Object::Binary(v);
        return true;
      }
      case 's': {
        std::string t;
        if (!Str(t)) return false;
        o = Object::String(std::move(t));
        return true;
      }
      case 'n': {
        uint8_t flags = 0;
        std::string t;
        // Only a name the calculator's text could hold: an image is outside data.
        if (!U8(flags) || !Str(t) || !NameReadsBack(t, flags & 1)) return false;
        o = Object::Name(std::move(t), flags & 1, flags & 2);
        return true;
      }
      case 'c': {
        std::string t;
        if (!Str(t)) return false;
        int index = FindCommand(t);
        if (index < 0) return false;
        o = Object::Command(index, std::move(t));
        return true;
      }
      case 'l': {
        uint32_t n = 0;
        if (!Count(n)) return false;
        std::vector<Object> items;
        for (uint32_t i = 0; i < n; ++i) {
          Object e;
          if (!Obj(e, depth + 1)) return false;
          items.push_back(std::move(e));
        }
        o = Object::List(std::move(items));
        return true;
      }
      case 'p': {
        auto b = std::make_shared<Block>();
        if (!BlockOf(*b, depth + 1)) return false;
        o = Object::Program(std::move(b));
        return true;
      }
      case 'a': {
        // An image may hold '5' or 'X' as an algebraic: kept as the real or
        // the quoted name that reading its text gives.
        Expr e;
        if (!ExprOf(e, depth + 1)) return false;
        o = ObjectOfExpr(std::move(e));
        return true;
      }
      case 'd': {
        uint32_t n = 0;
        if (!Count(n)) return false;
        auto dir = std::make_shared<Directory>();
        for (uint32_t i = 0; i < n; ++i) {
          std::string name;
          Object v;
          // A name already in the directory is refused, so each variable appears once; the entries
          // keep the order of the image.
          if (!Str(name) || !IsVariableName(name) || dir->Find(name) || !Obj(v, depth + 1)) {
            return false;
          }
          dir->vars.emplace_back(std::move(name), std::move(v));
        }
        o = Object::Dir(std::move(dir));
        return true;
      }
      default: return false;
    }
  }

  bool BlockOf(Block& b, int depth) {
    uint32_t n = 0;
    if (depth > kMaxDepth || !Count(n)) return false;
    for (uint32_t i = 0; i < n; ++i) {
      // The reference stays valid while the node is filled, because nested blocks go into
      // node.parts and not into b.nodes.
      Node& node = b.nodes.emplace_back();
      uint8_t kind = 0;
      uint8_t flags = 0;
      uint32_t names = 0;
      uint32_t parts = 0;
      // The kind is range-checked before the cast, with Local taken as the highest value; a kind
      // added after it needs this bound moved.
      if (!U8(kind) || kind > static_cast<uint8_t>(Node::Kind::Local) || !U8(flags) ||
          !Str(node.var) || !Count(names)) {
        return false;
      }
      node.kind = static_cast<Node::Kind>(kind);
      node.hasElse = flags & 1;
      node.step = flags & 2;
      for (uint32_t k = 0; k < names; ++k) {
        if (!Str(node.names.emplace_back())) return false;
      }
      if (node.kind == Node::Kind::Object || node.kind == Node::Kind::Local) {
        if (!Obj(node.obj, depth + 1)) return false;
      }
      if (!Count(parts)) return false;
      for (uint32_t k = 0; k < parts; ++k) {
        if (!BlockOf(node.parts.emplace_back(), depth + 1)) return false;
      }
      if (!Shaped(node)) return false;
    }
    return true;
  }

  // The parts a structure needs, so that running it never reads past them.
  static bool Shaped(const Node& n) {
    size_t p = n.parts.size();
    switch (n.kind) {
      case Node::Kind::Object: return p == 0;
      case Node::Kind::If:
      case Node::Kind::IfErr: return p == (n.hasElse ? 3u : 2u);
      // Parts come in pairs, plus one for the else: 4 parts without it, 5 with it.
      case Node::Kind::Case: return p % 2 == (n.hasElse ? 1u : 0u);
      case Node::Kind::For: return p == 1 && !n.var.empty();
      case Node::Kind::Start: return p == 1;
      case Node::Kind::While:
      case Node::Kind::Do: return p == 2;
      case Node::Kind::Local:
        // A name or a real is allowed as the object because Obj reduces an algebraic that is only
        // 'X' or '5' to one of these.
        return p == 0 && !n.names.empty() &&
               (n.obj.type == ObjType::Program || n.obj.type == ObjType::Algebraic ||
                n.obj.type == ObjType::Name || n.obj.type == ObjType::Real);
    }
    return false;
  }

  bool ExprOf(Expr& e, int depth) {
    uint8_t kind = 0;
    uint8_t local = 0;
    uint32_t n = 0;
    if (depth > kMaxDepth || !U8(kind) || kind > static_cast<uint8_t>(Expr::Kind::Function) ||
        !U8(local) || !F64(e.number) || !Str(e.name) || !Count(n)) {
      return false;
    }
    e.kind = static_cast<Expr::Kind>(kind);
    e.local = local != 0;
    if (e.kind == Expr::Kind::Name && !NameReadsBack(e.name, true)) return false;
    // Format reads args[0] of a Negate and both args of an Operator, so the counts are settled
    // here: two for an operator, one for a negation, none for a number or a name, and at least one
    // for a function.
    size_t want = e.kind == Expr::Kind::Operator ? 2 : e.kind == Expr::Kind::Negate ? 1 : 0;
    if (e.kind == Expr::Kind::Function ? n == 0 : n != want) return false;
    for (uint32_t k = 0; k < n; ++k) {
      if (!ExprOf(e.args.emplace_back(), depth + 1)) return false;
    }
    return true;
  }

  bool AtEnd() const { return pos_ == s_.size(); }

 private:
  std::string_view s_;
  size_t pos_ = 0;
};

}  // namespace

bool IsBinaryImage(std::string_view bytes) { return bytes.substr(0, kMagic.size()) == kMagic; }

std::string WriteBinaryImage(const Object& o) {
  Writer w;
  w.out = std::string(kMagic);
  w.Obj(o);
  // A plain return would copy a member of a local object; the explicit move saves copying the
  // image.
  return std::move(w.out);
}

CalcError ReadBinaryImage(std::string_view bytes, Object& out) {
  if (!IsBinaryImage(bytes)) return CalcError::InvalidSyntax;
  Reader r(bytes.substr(kMagic.size()));
  Object o;
  // Bytes left after the object make the image fail, and `out` keeps its old value on every
  // failure.
  if (!r.Obj(o, 0) || !r.AtEnd() || NestingDepth(o) > kMaxObjectDepth) return CalcError::InvalidSyntax;
  out = std::move(o);
  return CalcError::None;
}

}  // namespace jov::sim
