#pragma once
// The calculator's objects. Text inside them is in calculator characters.
// Objects are values: lists, programs and algebraics share their immutable
// contents; a directory is shared only while it sits in user memory.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace jov::sim {

enum class ObjType : uint8_t {
  Real,
  Binary,
  String,
  Name,
  List,
  Program,
  Algebraic,
  Directory,
  Command,
};

struct Object;
struct Block;
struct Expr;
struct Directory;

struct Object {
  ObjType type = ObjType::Real;
  bool quoted = false;  // Name: written 'X' in a program, pushed instead of evaluated
  bool local = false;   // Name: bound by an enclosing local structure
  double real = 0;
  uint64_t bin = 0;
  std::string text;  // String: its characters; Name, Command: the name
  int command = -1;  // Command: its index in the command table
  std::shared_ptr<const std::vector<Object>> items;  // List
  std::shared_ptr<const Block> program;              // Program
  std::shared_ptr<const Expr> expr;                  // Algebraic
  std::shared_ptr<Directory> dir;                    // Directory

  static Object Real(double v);
  static Object Binary(uint64_t v);
  static Object String(std::string s);
  static Object Name(std::string n, bool quotedName = true, bool localName = false);
  static Object List(std::vector<Object> elements);
  static Object Program(std::shared_ptr<const Block> body);
  static Object Algebraic(std::shared_ptr<const Expr> e);
  static Object Dir(std::shared_ptr<Directory> d);
  static Object Command(int index, std::string name);

  const std::vector<Object>& Items() const;
};

// A program body: objects and the program structures built around them.
struct Node;
struct Block {
  std::vector<Node> nodes;
};

struct Node {
  enum class Kind : uint8_t {
    Object,  // an object: pushed, or run when it is a command or an unquoted name
    If,      // parts: condition, then-clause [, else-clause]
    Case,    // parts: condition, clause pairs [, default clause]
    IfErr,   // parts: trial, then-clause [, else-clause]
    For,     // parts: loop body; var: the counter
    Start,   // parts: loop body
    While,   // parts: condition, body
    Do,      // parts: body, condition
    Local,   // names: bound names; body: the program or algebraic
  };
  Kind kind = Kind::Object;
  bool hasElse = false;  // If, IfErr, Case (a default clause)
  bool step = false;      // For, Start: closed by STEP rather than NEXT
  Object obj;             // Object; Local: the body
  std::string var;        // For: counter name
  std::vector<std::string> names;  // Local
  std::vector<Block> parts;
};

// An algebraic expression.
struct Expr {
  enum class Kind : uint8_t { Number, Name, Operator, Negate, Function };
  Kind kind = Kind::Number;
  bool local = false;  // Name: a local variable
  double number = 0;
  std::string name;  // Name: the name; Operator: "+", "-", "==", ...; Function: its name
  std::vector<Expr> args;
};

// A directory: named variables in their order of creation, newest first.
struct Directory {
  std::vector<std::pair<std::string, Object>> vars;

  Object* Find(const std::string& name);
  const Object* Find(const std::string& name) const;
  // Stores a value: replaces the variable of that name or adds it first.
  void Put(const std::string& name, Object value);
  bool Remove(const std::string& name);
};

// A copy that shares nothing mutable with the original (directories
// included, at every depth).
Object DeepCopy(const Object& o);

// Same type and same contents (SAME and ==).
bool SameObject(const Object& a, const Object& b);

// The number TYPE reports for the object.
int TypeNumber(const Object& o);

// How deeply objects nest inside an object (lists, programs and their
// structures, algebraics, directories). Everything that builds an object
// keeps this within kMaxObjectDepth, so that walking an object never runs
// out of stack.
constexpr size_t kMaxObjectDepth = 150;
size_t NestingDepth(const Object& o);

// Calculator bytes an object takes, roughly: the memory limit counts these.
size_t ObjectSize(const Object& o);

}  // namespace jov::sim
