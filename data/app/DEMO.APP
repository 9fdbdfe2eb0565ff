// Vexon Jovix Application
//
/Angle Degrees
/FractionMark .
/InstallDir { HOME DEMO }
/AutoExec
//
/Var HYPOT
\<< \-> a b          @ the two legs
  \<< a SQ b SQ + \v/ @ length of the third side
  \>>
\>>
//
/Var { GAMES DICE }
\<< \-> n            @ throw n dice
  \<< 0 1 n
    START RAND 6 * IP 1 + +
    NEXT
  \>>
\>>
//
/Var { GAMES BEST }
0
//
/Var GREET
"Hello from Jovix"
