// Vexon Jovix Application
//
// A small library of number utilities. It has no installation directory:
// send it while the calculator is in HOME, and every directory finds them.
/Angle Degrees
/FractionMark .
/InstallDir
/AutoExec
//
/Var GCD
\<<                                     @ ( a b -> g ) greatest common divisor
  WHILE DUP                             @ Euclid: (a b) -> (b a mod b) until b = 0
  REPEAT SWAP OVER MOD
  END
  DROP ABS
\>>
//
/Var LCM
\<<                                     @ ( a b -> m ) least common multiple
  DUP2 * ABS ROT ROT GCD /
\>>
//
/Var FACT
\<< \-> n                               @ ( n -> n! ) for n = 0, 1, 2 ...
  \<< 1
    IF n 2 \>=
    THEN 2 n FOR k k * NEXT
    END
  \>>
\>>
//
/Var ISPRIME
\<< \-> n                               @ ( n -> flag ) 1 when n is a prime
  \<< n 2 \>= 2                         @ the answer so far, the next divisor
    WHILE DUP SQ n \<= 3 PICK AND
    REPEAT
      IF n OVER MOD 0 ==
      THEN SWAP DROP 0 SWAP             @ a divisor: not a prime
      END
      1 +
    END
    DROP
  \>>
\>>
//
/Var PRIMES
\<< \-> n                               @ ( n -> { primes } ) every prime up to n
  \<< { }
    IF n 2 \>=
    THEN
      2 n FOR k
        IF k ISPRIME THEN k + END
      NEXT
    END
  \>>
\>>
