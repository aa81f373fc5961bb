#pragma once

// The demo company's small data set, made at the first start only and through the program's
// own routines: the side registers' saves, the product save (which also enters each product in
// the price list that takes new products, with its fiscal line) and stock entries. Its codes
// and names are plainly fictional.

#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::shell {

struct UsuarioDemo {
    int company = 0;
    int user = 0;
    QString name;
    QString nickname;
};

// Fills the company as the user (who must hold the registers' insert rights); `senha`, the user's
// login password, is also the password of the user's purchasing buyer and authoriser rows.
// Throws on the first refusal or database error; the caller discards the database.
void PreencheDadosDemonstracao(db::Database &db, const UsuarioDemo &who, const QString &senha);

} // namespace tarvo::shell
