/*
 * Builds, compares, copies and measures the calculator's tagged objects. The type tag decides
 * which fields of an Object mean something, and the functions here switch on it before reading
 * them. Comparison, size and depth are recursive walks: the object functions hand programs and
 * expressions to the block and expression helpers, which come back for the objects held in nodes.
 * The walks do not check depth themselves, so they rely on builders keeping objects within
 * kMaxObjectDepth.
 */
#include "sim/object.h"

#include <algorithm>

namespace jov::sim {

// Like the other factories, sets the tag and the fields that go with it; the rest keep their
// defaults, so the tag has to be checked before a field is read.
Object Object::Real(double v) {
  Object o;
  o.type = ObjType::Real;
  o.real = v;
  return o;
}

Object Object::Binary(uint64_t v) {
  Object o;
  o.type = ObjType::Binary;
  o.bin = v;
  return o;
}

Object Object::String(std::string s) {
  Object o;
  o.type = ObjType::String;
  o.text = std::move(s);
  return o;
}

Object Object::Name(std::string n, bool quotedName, bool localName) {
  Object o;
  o.type = ObjType::Name;
  o.text = std::move(n);
  o.quoted = quotedName;
  o.local = localName;
  return o;
}

Object Object::List(std::vector<Object> elements) {
  Object o;
  o.type = ObjType::List;
  // The vector is const and shared, so copying a list object copies a pointer, not the elements.
  // Changing a list means building a new one.
  o.items = std::make_shared<const std::vector<Object>>(std::move(elements));
  return o;
}

Object Object::Program(std::shared_ptr<const Block> body) {
  Object o;
  o.type = ObjType::Program;
  o.program = std::move(body);
  return o;
}

Object Object::Algebraic(std::shared_ptr<const Expr> e) {
  Object o;
  o.type = ObjType::Algebraic;
  o.expr = std::move(e);
  return o;
}

// The pointer is to a mutable Directory: copies of this object refer to the same variables, and a
// change through one shows in the others. DeepCopy separates them.
Object Object::Dir(std::shared_ptr<Directory> d) {
  Object o;
  o.type = ObjType::Directory;
  o.dir = std::move(d);
  return o;
}

Object Object::Command(int index, std::string name) {
  Object o;
  o.type = ObjType::Command;
  o.command = index;
  o.text = std::move(name);
  return o;
}

const std::vector<Object>& Object::Items() const {
  // Static, so that the reference returned for an object without a list stays valid.
  static const std::vector<Object> kNone;
  return items ? *items : kNone;
}

// Linear search. The pointer leads into vars, so adding or removing a variable can leave it
// dangling.
Object* Directory::Find(const std::string& name) {
  for (auto& [n, v] : vars) {
    if (n == name) return &v;
  }
  return nullptr;
}

const Object* Directory::Find(const std::string& name) const {
  for (const auto& [n, v] : vars) {
    if (n == name) return &v;
  }
  return nullptr;
}

// Replacing keeps the variable's place, while a new name goes to the front: storing A, B, then A
// again leaves the order B, A.
void Directory::Put(const std::string& name, Object value) {
  if (Object* existing = Find(name)) {
    *existing = std::move(value);
    return;
  }
  vars.insert(vars.begin(), {name, std::move(value)});
}

bool Directory::Remove(const std::string& name) {
  auto it = std::find_if(vars.begin(), vars.end(), [&](const auto& v) { return v.first == name; });
  if (it == vars.end()) return false;
  vars.erase(it);
  return true;
}

Object DeepCopy(const Object& o) {
  if (o.type == ObjType::Directory && o.dir) {
    auto copy = std::make_shared<Directory>();
    // Appending keeps the order of the variables; Put would reverse it, since it inserts at the
    // front.
    for (const auto& [n, v] : o.dir->vars) copy->vars.emplace_back(n, DeepCopy(v));
    return Object::Dir(std::move(copy));
  }
  // The other types are copied as values, with any list, program or expression contents still
  // shared.
  return o;
}

namespace {

bool SameExpr(const Expr& a, const Expr& b) {
  if (a.kind != b.kind || a.name != b.name || a.args.size() != b.args.size()) return false;
  // The number field counts for Number nodes alone. The local flag is not compared for any kind.
  if (a.kind == Expr::Kind::Number && a.number != b.number) return false;
  for (size_t i = 0; i < a.args.size(); ++i) {
    if (!SameExpr(a.args[i], b.args[i])) return false;
  }
  return true;
}

// Declared ahead because nodes hold blocks and blocks hold nodes.
bool SameBlock(const Block& a, const Block& b);

bool SameNode(const Node& a, const Node& b) {
  if (a.kind != b.kind || a.hasElse != b.hasElse || a.step != b.step || a.var != b.var ||
      a.names != b.names || a.parts.size() != b.parts.size()) {
    return false;
  }
  // In the other kinds obj is not part of the structure, so it is left out of the comparison.
  if ((a.kind == Node::Kind::Object || a.kind == Node::Kind::Local) && !SameObject(a.obj, b.obj)) {
    return false;
  }
  for (size_t i = 0; i < a.parts.size(); ++i) {
    if (!SameBlock(a.parts[i], b.parts[i])) return false;
  }
  return true;
}

bool SameBlock(const Block& a, const Block& b) {
  if (a.nodes.size() != b.nodes.size()) return false;
  for (size_t i = 0; i < a.nodes.size(); ++i) {
    if (!SameNode(a.nodes[i], b.nodes[i])) return false;
  }
  return true;
}

}  // namespace

bool SameObject(const Object& a, const Object& b) {
  if (a.type != b.type) return false;
  switch (a.type) {
    // Plain floating comparison: a NaN differs even from itself.
    case ObjType::Real: return a.real == b.real;
    case ObjType::Binary: return a.bin == b.bin;
    case ObjType::String: return a.text == b.text;
    case ObjType::Name: return a.text == b.text;  // 'X' and X name the same thing
    case ObjType::Command: return a.command == b.command;
    case ObjType::List: {
      const auto& x = a.Items();
      const auto& y = b.Items();
      if (x.size() != y.size()) return false;
      for (size_t i = 0; i < x.size(); ++i) {
        if (!SameObject(x[i], y[i])) return false;
      }
      return true;
    }
    case ObjType::Program:
      // Shared contents need no walk. This also makes two null pointers equal, and the next line
      // handles a single null.
      if (a.program == b.program) return true;
      return a.program && b.program && SameBlock(*a.program, *b.program);
    case ObjType::Algebraic:
      if (a.expr == b.expr) return true;
      return a.expr && b.expr && SameExpr(*a.expr, *b.expr);
    case ObjType::Directory: {
      if (a.dir == b.dir) return true;
      if (!a.dir || !b.dir || a.dir->vars.size() != b.dir->vars.size()) return false;
      // Variables are compared by position, so the same names and values in another order make a
      // different directory.
      for (size_t i = 0; i < a.dir->vars.size(); ++i) {
        if (a.dir->vars[i].first != b.dir->vars[i].first ||
            !SameObject(a.dir->vars[i].second, b.dir->vars[i].second)) {
          return false;
        }
      }
      return true;
    }
  }
  return false;
}

int TypeNumber(const Object& o) {
  switch (o.type) {
    case ObjType::Real: return 0;
    case ObjType::String: return 2;
    case ObjType::List: return 5;
    // The one type with two numbers: 7 for a name bound by a local structure, 6 for others.
    case ObjType::Name: return o.local ? 7 : 6;
    case ObjType::Program: return 8;
    case ObjType::Algebraic: return 9;
    case ObjType::Binary: return 10;
    case ObjType::Directory: return 15;
    case ObjType::Command: return 19;
  }
  return 0;
}

namespace {

size_t ExprSize(const Expr& e) {
  size_t n = 5 + e.name.size();
  for (const Expr& a : e.args) n += ExprSize(a);
  return n;
}

// A node costs 3 plus its obj, even for structures, whose untouched obj is a default Real of 10. A
// program holding just the number 1 takes 5 + 3 + 10 = 18.
size_t BlockSize(const Block& b) {
  size_t n = 5;
  for (const Node& node : b.nodes) {
    n += 3 + ObjectSize(node.obj) + node.var.size();
    for (const auto& name : node.names) n += name.size() + 3;
    for (const Block& part : node.parts) n += BlockSize(part);
  }
  return n;
}

}  // namespace

namespace {

size_t ExprDepth(const Expr& e) {
  size_t d = 0;
  for (const Expr& a : e.args) d = std::max(d, ExprDepth(a));
  return d + 1;
}

size_t BlockDepth(const Block& b) {
  size_t d = 0;
  for (const Node& n : b.nodes) {
    d = std::max(d, NestingDepth(n.obj));
    // The extra level stands for the structure holding the clause. A program with one IF over
    // plain numbers has depth 3: clause 1, structure 2, program 3.
    for (const Block& part : n.parts) d = std::max(d, BlockDepth(part) + 1);
  }
  return d + 1;
}

}  // namespace

// Plain values count 0 and each container adds 1 to its deepest content, so an empty list is 1 and
// { { 1 } } is 2.
size_t NestingDepth(const Object& o) {
  size_t d = 0;
  switch (o.type) {
    case ObjType::List:
      for (const Object& e : o.Items()) d = std::max(d, NestingDepth(e));
      return d + 1;
    case ObjType::Program: return o.program ? BlockDepth(*o.program) : 1;
    case ObjType::Algebraic: return o.expr ? ExprDepth(*o.expr) : 1;
    case ObjType::Directory:
      if (o.dir) {
        for (const auto& [name, v] : o.dir->vars) d = std::max(d, NestingDepth(v));
      }
      return d + 1;
    default: return 0;
  }
}

size_t ObjectSize(const Object& o) {
  switch (o.type) {
    case ObjType::Real: return 10;
    case ObjType::Binary: return 13;
    case ObjType::String:
    case ObjType::Name: return 5 + o.text.size();
    case ObjType::Command: return 2;
    case ObjType::List: {
      size_t n = 5;
      for (const Object& e : o.Items()) n += ObjectSize(e);
      return n;
    }
    case ObjType::Program: return o.program ? BlockSize(*o.program) : 5;
    case ObjType::Algebraic: return o.expr ? ExprSize(*o.expr) : 5;
    case ObjType::Directory: {
      size_t n = 10;
      if (o.dir) {
        // A variable costs its name, 5 more and its value: a directory holding just A = 1 takes 10
        // + 1 + 5 + 10 = 26.
        for (const auto& [name, v] : o.dir->vars) n += name.size() + 5 + ObjectSize(v);
      }
      return n;
    }
  }
  return 0;
}

}  // namespace jov::sim
