// Vexon Jovix Application
//
// Small numeric programs, each with its stack diagram in its first comment.
// The calculator characters are written as escapes: \<< \>> program brackets,
// \-> local names, \v/ square root, \pi, \<= \>= \=/ comparisons, \GS sigma,
// \^o the degree sign.
/Angle Radians
/FractionMark .
/InstallDir { HOME MATH }
/AutoExec
//
/Var \GSSQ
\<< \-> n                               @ ( n -> s ) \GS k^2 for k = 1 to n
  \<< 0 1 n
    FOR k k SQ + NEXT
  \>>
\>>
//
/Var CIRCLE
\<< \-> r                               @ ( r -> area circumference )
  \<< \pi r SQ * \->NUM
    2 \pi * r * \->NUM
  \>>
\>>
//
/Var DEGREES
\<< 180 * \pi / \->NUM                  @ ( x -> "d" ) radians in degrees
  \->STR "\^o" +
\>>
//
/Var QUAD
\<< \-> a b c                           @ ( a b c -> x1 x2 ) ax^2+bx+c=0
  \<< b SQ 4 a * c * -                  @ the discriminant
    \-> d
    \<<
      IF d 0 <
      THEN "No real roots" DOERR
      ELSE
        b NEG d \v/ + 2 a * /
        b NEG d \v/ - 2 a * /
      END
    \>>
  \>>
\>>
//
/Var ROOT
\<< \-> x                               @ ( x -> r ) square root, Newton
  \<<
    IF x 0 < THEN "Negative argument" DOERR END
    IF x 0 ==
    THEN 0
    ELSE
      x 1 MAX                           @ a first guess above the root
      DO
        DUP x OVER / + 2 /              @ g -> (g + x/g) / 2
        SWAP OVER - ABS OVER /          @ the step, relative to the guess
      UNTIL 1E-11 \<=
      END
    END
  \>>
\>>
//
/Var { TEST CHECKS }
\<<                                     @ ( -> { 1 1 1 1 } ) all agree
  1 -3 2 QUAD 1 == SWAP 2 == AND        @ x^2-3x+2 has the roots 2 and 1
  2 ROOT 2 \v/ - ABS 1E-10 \<=
  10 \GSSQ 385 ==
  1 CIRCLE 2 / SWAP / 1 ==
  4 \->LIST
\>>
