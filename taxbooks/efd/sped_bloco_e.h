#pragma once

// Block E of the SPED Fiscal (EFD ICMS/IPI) file, layouts 13 and 14: the assessments of the
// period (E100–E116 ICMS, E200–E250 ICMS-ST per state, E300–E316 DIFAL and FCP per state,
// E500–E520 IPI) through the routines of sped_rotinas_e.cpp, which sum the processed rows.
// The balance arithmetic is here, with the due dates worked out by calendar.

#include "taxbooks/efd/sped_bloco_apoio.h"

#include <QVariantList>

namespace tarvo::db {
class Database;
}

namespace tarvo::taxbooks::efd {

// The first row of SP_ERP_CONS_E110.
struct TotaisE110 {
    double debitos = 0;
    double creditos = 0;
    double ajCreditos = 0;
    double totAjCreditos = 0;
    double estornoCredito = 0;
};

// A balance split into the amount to collect and the credit to carry, both never negative.
struct SaldoSped {
    double recolher = 0;
    double credor = 0;
};
// debits − credits, rounded to cents.
SaldoSped saldoSped(double debitos, double creditos);

// Layout 14 writes the reversed credits and counts them with the debits; layout 13 writes 0.
SaldoSped saldoE110(const TotaisE110 &t, int versao);
// E110's 14 fields of a complete run.
QVariantList camposE110(const TotaisE110 &t, int versao);

QString mensagemSemDiasVencimento();

class BlocoESped {
public:
    struct Contexto {
        db::Database &db;
        TParamGeracao &param;
        int versao;
    };
    explicit BlocoESped(Contexto ctx) : ctx_(ctx) {}

    // Reads the branch's and company's parameters. A complete run of a branch without
    // DIAS_VENCTO fails here, before any record, with mensagemSemDiasVencimento().
    void carregaParametros();
    // E001 … E520; the closer is the caller's. Throws FalhaGeracaoSped for a failed search.
    void escreve(const QString &ufFilial, const EscreveSped &registro);

private:
    // The period over the branch, with the document type.
    ApuracaoSped_Args apuracao(int tipo) const;
    void registroE110(const EscreveSped &registro);
    void registrosE111(const EscreveSped &registro);
    void registrosE115(const EscreveSped &registro);
    void registroE116(const EscreveSped &registro, double valor, const QString &receita,
                      const char *nome);
    void registrosE200(const QString &ufFilial, const EscreveSped &registro);
    void registroE210(const QString &uf, const EscreveSped &registro);
    void registrosE300(const QString &ufFilial, const EscreveSped &registro);
    void registrosE500(const EscreveSped &registro);

    Contexto ctx_;
    QVariant diasVencimento_;
    QString codObrigacao_, envC197Rj_, indTipoAtiv_, indApurIpi_, ignoraEnfDecla_;
    double icmsRecolher_ = 0;
};

} // namespace tarvo::taxbooks::efd
