// BankGuard: what a bank file, which people download and pass around, may run on our connection.
#pragma once

#include <QString>
#include <QStringList>

class QSqlDatabase;

namespace BankGuard {

// No statement runs more virtual-machine steps than this: the heaviest of our own (a fresh
// search index of a 100 000-question bank) takes a few million.
inline constexpr int MaxStatementSteps = 200'000'000;

// Sets the connection up so that the bank's schema can run nothing of its own that we did not
// vet: defensive mode, no trust in the schema's functions and virtual tables, extended result
// codes, and a bound on each statement's work (an endless statement fails as interrupted).
// False when the connection is not an open SQLite one.
bool harden(const QSqlDatabase &db);

// What the bank holds besides tables: every trigger, view and virtual table except the search
// index our own accessor makes, each as its kind and name (触发器“x”); empty for a plain bank.
QStringList foreignCode(const QSqlDatabase &db);

// The search-index triggers an older trainer kept inside banks. Their names, when the bank holds
// exactly those (its own text) and nothing else; they cannot run on a hardened connection.
QStringList ownOldTriggers(const QSqlDatabase &db);

} // namespace BankGuard
