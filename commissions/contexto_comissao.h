#pragma once

// Who changes the commission registers: the current company and the user, as the audit rows
// and the creation and change stamps name them.

#include <QString>

namespace tarvo::commissions {

struct ContextoComissao {
    int company = 0;
    int usuario = 0;
    QString nome;    // TUSUARIOS.NOME
    QString apelido; // TUSUARIOS.APELIDO
};

// A refusal of a save or a check: the message, its kind ("I" or "E") and the field to focus.
struct RecusaComissao {
    QString mensagem;
    QString tipo = QStringLiteral("I");
    QString campo;
};

} // namespace tarvo::commissions
