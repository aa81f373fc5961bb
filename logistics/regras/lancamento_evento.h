#pragma once

// A vehicle event posting written whole, as the single-record posting window keeps it: the
// typed values checked in the window's order, then the posting numbered over the whole table
// (reserved) and written with who saved it and when, the user's right checked again.

#include "commercial/registros_comerciais.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

struct LancamentoEvento {
    int codEmp = 0;
    int codLanc = 0; // 0: a new posting, numbered by the save
    int codFil = 0;
    int codVei = 0;
    int codMot = 0;
    int codEvto = 0;
    QDateTime dataHora;
    int km = 0;
    QVariant valor; // null for none
    QString obs;
};

// What the clerk typed, before it becomes a posting.
struct LancamentoDigitado {
    QString codVei;
    QVariant codMot;  // null when no driver is chosen
    QVariant codEvto; // null when no event type is chosen
    QString km;
    QString dataHora; // "dd/MM/yy HH:mm"
};

// "Informe o Código do Veículo", "Informe o Motorista", "Informe o Evento do Veículo",
// "Informe a Kilometragem do Evento", "Informe a Data do Evento", "Informe uma Data válida";
// accepted, fills the posting's values.
commercial::Recusa VerificaLancamentoDigitado(const LancamentoDigitado &digitado,
                                              LancamentoEvento &lancamento);

// The next code of the table (largest + 1, reserved), shown while a posting is new.
int ProximoCodigoLancamento(db::Database &db);
// Writes the posting (a new one numbered now, unless `codigoReservado` names the code already
// shown), stamped with the user's nickname and the workstation's clock.
void GravaLancamentoEvento(db::Database &db, LancamentoEvento &lancamento, int codigoReservado = 0);
void ExcluiLancamentoEvento(db::Database &db, int company, int codLanc);
std::optional<LancamentoEvento> LeLancamentoEvento(db::Database &db, int company, int codLanc);

// The postings of the company and branch with that code, or (no code) of the days from `de` to
// `ate`, with the vehicle's model and the driver's name; by code, or by time for days.
struct LancamentoListado {
    int codLanc = 0;
    QDateTime dataHora;
    QString usuario;
    int codVei = 0;
    QString modelo;
    QString motorista;
};
QList<LancamentoListado> PesquisaLancamentos(db::Database &db, int company, int codFil,
                                             std::optional<int> codigo, const QDate &de,
                                             const QDate &ate);

// The company's vehicle by code: its model and default driver.
struct VeiculoEscolhido {
    int codVei = 0;
    QString modelo;
    QVariant codMotPdr;
    QString placa;
};
std::optional<VeiculoEscolhido> LeVeiculo(db::Database &db, int company, int codVei);
// The company's vehicles whose model contains the text (trimmed), by model.
QList<VeiculoEscolhido> PesquisaVeiculos(db::Database &db, int company, const QString &texto);

} // namespace tarvo::logistics
