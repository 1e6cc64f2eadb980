#ifndef VINX_VOCABULARY_MODULE_NUMBERS_H
#define VINX_VOCABULARY_MODULE_NUMBERS_H

// The numbers of the modules, said once: the registries of setup/ fill in this order and
// check it, and the games, the engine and the kinds name a module by these words. A new
// kind, game or traversal takes the next number here and registers in the same place.

// The games, in the order of their registry.
enum GameIndex { DotsAndBoxesGame = 0, CramGame = 1, SproutsGame = 2 };

// The kinds, in the order of the computation tabs.
enum NodeKindNumber { RctMisereKind = 0, FullTreeKind = 1, ScoreKind = 2, NimberKind = 3, WinLossKind = 4, GrundyKind = 5 };

// The traversals, in the order of the traversal choice.
enum TraversalNumber { PnSearchTraversal = 0, AlphaBetaTraversal = 1, DepthFirstPnTraversal = 2, AutomaticChoice = 3 };

// The families of games: a game says its family, a kind the families it can compute, as a
// set of family bits. Sprouts and Cram are impartial games; Dots-and-Boxes, played as
// Strings-and-Coins, is scored.
enum GameFamily { ImpartialFamily = 0, StringsAndCoinsFamily = 4 };

constexpr unsigned familyBit(int family) { return 1u << family; }

#endif
