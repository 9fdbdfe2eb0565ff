// Vexon Jovix Application
//
// A small library of number utilities. It has no installation directory:
// send it while the calculator is in HOME, and every directory finds them.
/Angle Degrees
/FractionMark .
/InstallDir
/AutoExec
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
/Var GCD
\<<                                     @ ( a b -> g ) greatest divisor
  WHILE DUP                             @ Euclid: a b -> b (a mod b)
  REPEAT SWAP OVER MOD
  END
  DROP ABS
\>>
//
/Var ISPRIME
\<< \-> n                               @ ( n -> flag ) 1 for a prime
  \<< n 2 \>= 2                         @ answer so far, next divisor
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
/Var LCM
\<<                                     @ ( a b -> m ) least multiple
  DUP2 * ABS ROT ROT GCD /
\>>
//
/Var PRIMES
\<< \-> n                               @ ( n -> { primes up to n } )
  \<< { }
    IF n 2 \>=
    THEN
      2 n FOR k
        IF k ISPRIME THEN k + END
      NEXT
    END
  \>>
\>>
