#pragma once

// The order's own instalment due dates (Tdm_venda.tbpedido_parc): generated from the payment
// condition or from the instalment dialog's fields, and checked before the dialog closes. The
// rows live in the dataset until the order's save writes them.

#include <QDate>
#include <QString>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::sales {

// Opens the instalment dataset when it is closed (with no rows) and empties it.
void PreparaParcelasPedido(db::Dataset &parcelas);

// One row per instalment of the payment condition's plan (commercial::LePlanoCondicao of
// `condicao`), due by RetornaVencimento on the condition's TIPO_VENCIMENTO from `base`. Returns
// the condition's PARCELAS (0 when it has none). A condition whose shares exceed 100 % throws
// tarvo::Error with its message and leaves the rows as they were.
int GeraParcelasCondicaoPagamento(db::Database &db, db::Dataset &parcelas, int empresa,
                                  int condicao, const QDate &base);

// The fields of "Criar Parcelas", as typed.
struct CamposParcelas {
    enum Tipo { Intervalo = 0, DiaSemana = 1, DiaFixo = 2 };
    QString quantidade;
    int tipo = Intervalo;
    QString intervalo;
    QString diaFixo;
    int diaSemana = 0; // index of the weekday list, 0 "Segunda-Feira" … 4 "Sexta-Feira"
};

// The first field at fault and its message (empty: the fields pass).
struct RecusaParcelas {
    enum Campo { Nenhum, Quantidade, Intervalo, DiaFixo };
    Campo campo = Nenhum;
    QString mensagem;
    explicit operator bool() const { return campo != Nenhum; }
};

RecusaParcelas ValidaCamposParcelas(const CamposParcelas &campos);

// Validates the fields and, when they pass, replaces the rows by instalments 1..count due by
// RetornaVencimento from `base` (interval × instalment days; weekday list index + 2, Monday
// being 2). Returns the refusal, if any (the rows are then left as they were).
RecusaParcelas CriaParcelasPedido(db::Database &db, db::Dataset &parcelas,
                                  const CamposParcelas &campos, const QDate &base);

// The check before the dialog closes: with rows, the header's DT_VECTO takes the first
// instalment's due date, the instalments must be numbered 1, 2, 3… and due in increasing
// order, the first not before `hoje` (the server's date). Returns the message of the first
// fault (empty: valid).
QString ValidaParcelasPedido(db::Dataset &parcelas, db::Dataset &pedido, const QDate &hoje);

} // namespace tarvo::sales
