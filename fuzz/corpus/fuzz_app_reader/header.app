%%VX: T(3)A(G)F(.);
unnamed text	\\ \@ \/ \010
«»à
