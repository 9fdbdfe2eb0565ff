// Vexon Jovix Application
//
/Angle Radians
/FractionMark ,
/InstallDir { HOME GAMES }
/AutoExec \<< START \>>
//
/Var PRG
\<< \-> a b
  a b + @ sum
\>>
//
/Var L
/Link C:\WORK\L.TXT
