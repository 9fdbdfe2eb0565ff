#pragma once
// The tree the file dialog tests run over: drive C: is its folder "c",
// D: its folder "d", and the dialogs start in C:\WORK:
//
//   C:\WORK   GAME.APP  NOTES.TXT  "my long name.app" (MYLONG~1.APP)
//             .hidden  SUB\INNER.APP
//   D:\       OTHER.APP

#include <string>

#include "platform/host_tree.h"

namespace jov::ui::testing {

inline void BuildFileDialogTree(const platform::testing::HostTree& tree) {
  tree.MakeDir("c/WORK/SUB");
  tree.MakeDir("d");
  tree.Write("c/WORK/GAME.APP", "game");
  tree.Write("c/WORK/NOTES.TXT", "notes");
  tree.Write("c/WORK/my long name.app", "long");
  tree.Write("c/WORK/.hidden", "");
  tree.Write("c/WORK/SUB/INNER.APP", "inner");
  tree.Write("d/OTHER.APP", "other");
}

// The drive map, as JOVDRIVES gives it.
inline std::string FileDialogDrives(const platform::testing::HostTree& tree) {
  return "C=" + tree.Path("c") + ";D=" + tree.Path("d");
}

}  // namespace jov::ui::testing
