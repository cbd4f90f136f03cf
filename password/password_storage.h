// The screen-saver password in CONTROL.INI: "Pwrd" holds a salted one-way hash (libxcrypt,
// yescrypt) of the password with a to z folded to capitals, so the file never gives the
// password back. Values written before hashing, in the old reversible scramble, are still
// understood; the next change of password replaces them with a hash.
#pragma once

#include "platform/api.h"

// Longest password that counts: the fields are read with room for 19 characters.
const int kPasswordChars = 19;

// Turns a text of up to 29 characters into the old stored form and that form back into the
// text; the same routine serves both ways. Its key is "PwrdKey" of the settings, 0x13E5
// when the key is missing.
void ScramblePassword(char* text);
// "Pwrd" as stored (empty when missing), read with room for `size` - 1 characters.
int16_t ReadStoredPassword(char* value, int16_t size);
// 1 when a password is stored, that is when "Pwrd" is not empty.
int16_t PasswordIsStored();
// 1 when `typed` is the stored password by the rule of SamePassword; with nothing stored
// only the empty text is.
int16_t MatchesStoredPassword(const char* typed);
// Reads "Pwrd" (and the old scramble's key) once, when a protected show starts: its prompt
// answers by that alone, so nothing done to CONTROL.INI while the show runs, not even taking
// the file away or out of the show's reach, changes the password that ends it.
void KeepStoredPassword();
// 1 when `typed` is the kept password, by the same rule as MatchesStoredPassword.
int16_t MatchesKeptPassword(const char* typed);
// Stores the hash of `plain` as the whole value of "Pwrd"; 0, with the old value left in
// place, when the hash cannot be made or the file not written.
int16_t WriteStoredPassword(const char* plain);
// 1 when the texts have the same length and the same characters once a to z are taken as
// A to Z; every other character must match exactly.
int16_t SamePassword(const char* typed, const char* stored);
