#pragma once
#include <QString>

namespace vandrel {

// The scrambled form of a text: every character of a fixed table of 93
// (letters, digits, the blank and 30 punctuation marks) becomes its own
// three-character code; any other character stays as it is. No key, no
// state. Both give the empty text and show a "Program Error!" box for a text
// of kBatasSandi characters or more.
inline constexpr qsizetype kBatasSandi = 32767;

QString EnkripsiTeks(const QString& teks);

// Reads the text in groups of three from its start: a group that is a code
// becomes its character, any other group (and a shorter last group) stays.
QString DekripsiTeks(const QString& teks);

// What is stored for a user's password: a salted argon2id hash in the
// self-describing text form ("$argon2id$…"). Empty when hashing failed.
QString hashPassword(const QString& plain);

// Whether `plain` is the password that `stored` (a hashPassword result) was
// made from. An empty or malformed `stored` never matches.
bool checkPassword(const QString& plain, const QString& stored);

}  // namespace vandrel
