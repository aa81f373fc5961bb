#pragma once

// Fills one boleto of a receivable instalment into the wallet's boleto engine: CobreBem, ACBr
// or the program's own (Ry). The caller has chosen the instalment and written or read its
// boleto row; afterwards it prints the engine's batch (collection::ImprimeBoletos). Nothing is
// written to the database here. Each filling returns false after its message (kind "E"); the
// caller then rolls back and clears the engine's batch.

#include <QDate>
#include <QString>

namespace tarvo::db {
class Dataset;
}

namespace tarvo::collection {
class MotorBoleto;
class TdmCobranca;
} // namespace tarvo::collection

namespace tarvo::receivables {

class Tdm_crp;

// What every engine reads: the wallet row (the collection module's qry_CarCob, positioned), its
// options (adodtsConfigAdic), the company's branches (tb_divisao: COD_DIV, COD_EMP,
// RAZAO_SOCIAL, CNPJ, ENDERECO, NUMERO, BAIRRO, CIDADE, UF, CEP, COMPLEMENTO) and the boleto row
// (EMPCOD, COD_FIL, CLICOD, CLIRAZSOC, CLICPFCNPJ, CLIEND, CLINUM, CLIBAI, CLICID, CLIUF, CLICEP,
// CLICOMPLEMENTO, BOLDATEMI, BOLDATVCT, BOLVLR, NOSSONUMERO, NOSSONUMERO_DV, SEUNUMERO, PRCNUM),
// with the receivables parameters and the current company.
struct EntradasBoleto {
    db::Dataset &carteira;
    db::Dataset &opcoes;
    db::Dataset &filiais;
    db::Dataset &boleto;
    collection::TdmCobranca &cobranca;
    Tdm_crp &crp;
    int empresa = 0;
};

struct ParametrosBoleto {
    // The caller's demonstrative (the titles, instalments and values the boleto covers).
    QString demonstrativo;
    double valorDocumento = 0; // used unless reprinting
    double jurosDia = 0;       // late-payment interest per day, in money
    int manterLote = 0;        // 0 starts a new batch, 1 adds to it
    int titulo = 0;
    QString tipo;
    QString serie;
    QString instrucao; // the instalment's boleto message
    bool reimpressao = false;
    QDate emissao;    // null: BOLDATEMI
    QDate vencimento; // null: BOLDATVCT
};

bool EmiteBoletoCobreBem(const EntradasBoleto &e, collection::MotorBoleto &DCOMConnCobreBemX,
                         const ParametrosBoleto &p);
// Leaves the check digit of the boleto's nosso número in the collection module's DVNossoNumero.
bool EmiteBoletoACBr(const EntradasBoleto &e, collection::MotorBoleto &ACBrBoleto,
                     const ParametrosBoleto &p);
// Fills the collection module's own engine (RyBoleto).
bool EmiteBoletoRyBoleto(const EntradasBoleto &e, const ParametrosBoleto &p);

// The filling of the engine the wallet's TIPO_IMPRESSAO names ("COBREBEM", "ACBR", "Ry",
// exactly); any other shows the wallet's print-type message for issuing or reprinting and
// returns false.
bool EmiteBoletoCarteira(const EntradasBoleto &e, const ParametrosBoleto &p);

} // namespace tarvo::receivables
