// Vexon Jovix Application
//
// Nim against the calculator. A heap of stones; each turn takes 1 to MOST
// stones, and whoever takes the last stone wins. The calculator always
// answers by leaving a multiple of MOST+1 when it can.
// After sending, the calculator is in { HOME GAMES NIM } with a new heap of
// 21 stones (see /AutoExec); play with: 2 TAKE
/Angle Degrees
/FractionMark .
/InstallDir { HOME GAMES }
/AutoExec { HOME GAMES NIM } EVAL 21 NEW
//
/Var README
"Nim: { HOME GAMES NIM } EVAL, n NEW for a heap of n stones, then n TAKE"
//
/Var { NIM HEAP }
0
//
/Var { NIM MOST }
3
//
/Var { NIM NEW }
\<< \-> n                               @ ( n -> text ) a new heap of n
  \<< n 'HEAP' STO
    "Heap of " n + " stones: take 1 to " + MOST + " with n TAKE" +
  \>>
\>>
//
/Var { NIM TAKE }
\<< \-> n                               @ ( n -> text ) you take n, I reply
  \<<
    IF n 1 < n MOST > OR n HEAP > OR n FP 0 \=/ OR
    THEN "Take 1 to " MOST HEAP MIN + " stones" +
    ELSE
      HEAP n - 'HEAP' STO
      IF HEAP 0 ==
      THEN "You took the last stone: you win"
      ELSE
        HEAP MOST 1 + MOD               @ what leaves a multiple of MOST+1
        IF DUP 0 == THEN DROP 1 END     @ none does: take one and hope
        \-> m
        \<< HEAP m - 'HEAP' STO
          IF HEAP 0 ==
          THEN "I took the last stone: I win"
          ELSE "I take " m + ", " + HEAP + " left" +
          END
        \>>
      END
    END
  \>>
\>>
