#pragma once

// Checks of the values the pricing routines take: a choice among whole numbers and an 'S'/'N'
// flag, refused with tarvo::Error naming the parameter, given without its "@" ("TIPO" gives
// "Valor inválido em @TIPO: \"9\".").

#include <QString>

namespace tarvo::pricing {

// `valor` when it lies from `menor` to `maior`.
int OpcaoRotina(const char *parametro, int valor, int menor, int maior);

// 'S' or 'N', in any case and with blanks around.
bool FlagRotina(const char *parametro, const QString &valor);

} // namespace tarvo::pricing
