// STO RCL PURGE CRDIR PGDIR UPDIR HOME PATH VARS VTYPE, and the two
// {START} preparations ARCHIVE and RESTORE.

#include "sim/command_support.h"
#include "sim/commands.h"
#include "sim/parser.h"

namespace jov::sim {
namespace {

// Level 1 is the name, level 2 the value. A local variable of that name is taken first and gets
// the value without the name and memory checks below; otherwise the variable goes into the current
// directory. Each error returns before Put and Drop, so the old variable and both arguments
// survive.
CalcError Sto(Calculator& c) {
  if (CalcError e = c.Need(2); e != CalcError::None) return e;
  const Object& name = c.Level(1);
  if (name.type != ObjType::Name) return CalcError::BadArgumentType;
  if (Object* local = c.FindLocal(name.text)) {
    *local = c.Level(2);
    c.Drop(2);
    return CalcError::None;
  }
  if (name.local) return CalcError::UndefinedLocalName;
  // 'DUP' is a name in an expression, but a variable of that name could
  // never be read back.
  if (!IsVariableName(name.text)) return CalcError::InvalidName;
  Directory& dir = c.Current();
  const Object* old = dir.Find(name.text);
  // A directory cannot be overwritten by storing to its name; PURGE or PGDIR has to remove it
  // first.
  if (old && old->type == ObjType::Directory) return CalcError::DirectoryNotAllowed;
  // A separate copy, so that the variable shares no contents with objects still on the stack.
  Object value = DeepCopy(c.Level(2));
  if (CalcError e = c.CheckMemory(ObjectSize(value)); e != CalcError::None) return e;
  // A stored directory adds its own levels to those of the current path: two path names and a
  // value nested three deep count as 5, which must stay below kMaxObjectDepth.
  if (value.type == ObjType::Directory &&
      c.Path().size() + NestingDepth(value) >= kMaxObjectDepth) {
    return CalcError::InsufficientMemory;
  }
  dir.Put(name.text, std::move(value));
  c.Drop(2);
  return CalcError::None;
}

CalcError Rcl(Calculator& c) {
  if (CalcError e = c.Need(1); e != CalcError::None) return e;
  const Object& name = c.Level(1);
  if (name.type != ObjType::Name) return CalcError::BadArgumentType;
  // Locals hide variables of the same name, in the same order as in STO.
  if (Object* local = c.FindLocal(name.text)) {
    Replace(c, 1, *local);
    return CalcError::None;
  }
  Object* v = c.Lookup(name.text, nullptr);
  if (!v) return CalcError::UndefinedName;
  // Copied, so that later work on the recalled object cannot reach into the stored variable.
  Replace(c, 1, DeepCopy(*v));
  return CalcError::None;
}

// A name that does not exist counts as purged. An empty directory is removed like any variable;
// one with contents is refused, and PGDIR is the command for that.
CalcError PurgeOne(Calculator& c, const std::string& name) {
  Directory& dir = c.Current();
  const Object* v = dir.Find(name);
  if (!v) return CalcError::None;
  if (v->type == ObjType::Directory && !v->dir->vars.empty()) return CalcError::NonEmptyDirectory;
  dir.Remove(name);
  return CalcError::None;
}

CalcError Purge(Calculator& c) {
  if (CalcError e = c.Need(1); e != CalcError::None) return e;
  // A copy, because the list is dropped before its names are worked through.
  Object arg = c.Level(1);
  if (arg.type == ObjType::Name) {
    if (CalcError e = PurgeOne(c, arg.text); e != CalcError::None) return e;
    c.Drop(1);
    return CalcError::None;
  }
  if (arg.type != ObjType::List) return CalcError::BadArgumentType;
  // A first pass over the types, so that a list with a wrong element removes nothing.
  for (const Object& o : arg.Items()) {
    if (o.type != ObjType::Name) return CalcError::BadArgumentType;
  }
  c.Drop(1);
  for (const Object& o : arg.Items()) {
    if (CalcError e = PurgeOne(c, o.text); e != CalcError::None) {
      // Puts the list back, but names before the failing one are already gone: with D a directory
      // that has contents, { A D B } removes A and keeps D and B. The return must follow at once,
      // since the loop reads from the moved object.
      c.Push(std::move(arg));
      return e;
    }
  }
  return CalcError::None;
}

CalcError CrDir(Calculator& c) {
  if (CalcError e = c.Need(1); e != CalcError::None) return e;
  const Object& name = c.Level(1);
  if (name.type != ObjType::Name) return CalcError::BadArgumentType;
  if (!IsVariableName(name.text)) return CalcError::InvalidName;
  Directory& dir = c.Current();
  // Any variable of that name is a conflict, not only a directory.
  if (dir.Find(name.text)) return CalcError::NameConflict;
  // The added 1 is the new directory itself, held to the same depth limit as in STO.
  if (c.Path().size() + 1 >= kMaxObjectDepth) return CalcError::InsufficientMemory;
  dir.Put(name.text, Object::Dir(std::make_shared<Directory>()));
  c.Drop(1);
  return CalcError::None;
}

// Removes a directory together with its contents. It looks only in the current directory, and a
// name that does not exist is an error, unlike in PURGE.
CalcError PgDir(Calculator& c) {
  if (CalcError e = c.Need(1); e != CalcError::None) return e;
  const Object& name = c.Level(1);
  if (name.type != ObjType::Name) return CalcError::BadArgumentType;
  Directory& dir = c.Current();
  const Object* v = dir.Find(name.text);
  if (!v) return CalcError::UndefinedName;
  if (v->type != ObjType::Directory) return CalcError::BadArgumentType;
  dir.Remove(name.text);
  c.Drop(1);
  return CalcError::None;
}

CalcError UpDir(Calculator& c) {
  std::vector<std::string> p = c.Path();
  // In HOME the path is empty, and UPDIR does nothing.
  if (!p.empty()) p.pop_back();
  (void)c.SetPath(std::move(p));  // the parent of the current directory exists
  return CalcError::None;
}

CalcError Home(Calculator& c) {
  (void)c.SetPath({});  // HOME always exists
  return CalcError::None;
}

// Lists the path from the outside in: inside B within A it gives { HOME A B }. HOME goes in as a
// command and the rest as names.
CalcError PathCmd(Calculator& c) {
  std::vector<Object> items;
  items.push_back(Object::Command(FindCommand("HOME"), "HOME"));
  for (const std::string& n : c.Path()) items.push_back(Object::Name(n, false));
  c.Push(Object::List(std::move(items)));
  return CalcError::None;
}

CalcError Vars(Calculator& c) {
  std::vector<Object> items;
  for (const auto& [n, v] : c.Current().vars) items.push_back(Object::Name(n, false));
  c.Push(Object::List(std::move(items)));
  return CalcError::None;
}

// The type of a variable of the current directory, -1 when there is none.
CalcError VType(Calculator& c) {
  if (CalcError e = c.Need(1); e != CalcError::None) return e;
  const Object& name = c.Level(1);
  if (name.type != ObjType::Name) return CalcError::BadArgumentType;
  const Object* v = c.Current().Find(name.text);
  // Only the current directory is searched, and a missing variable is an answer, not an error.
  Replace(c, 1, Object::Real(v ? TypeNumber(*v) : -1));
  return CalcError::None;
}

// Only notes the request and leaves the stack alone. ARCHIVE and RESTORE write the same field, so
// the later one replaces the earlier.
CalcError Archive(Calculator& c) {
  c.startAction = StartAction::SendArchive;
  return CalcError::None;
}

CalcError Restore(Calculator& c) {
  c.startAction = StartAction::ReceiveRestore;
  return CalcError::None;
}

constexpr CommandDef kCommands[] = {
    {"STO", Sto},     {"RCL", Rcl},     {"PURGE", Purge}, {"CRDIR", CrDir},
    {"PGDIR", PgDir}, {"UPDIR", UpDir}, {"HOME", Home},   {"PATH", PathCmd},
    {"VARS", Vars},   {"VTYPE", VType}, {"ARCHIVE", Archive}, {"RESTORE", Restore},
};

}  // namespace

std::span<const CommandDef> MemoryCommands() { return kCommands; }

}  // namespace jov::sim
