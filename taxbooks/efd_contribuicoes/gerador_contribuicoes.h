#pragma once

// The EFD Contribuições run of layouts 005 and 006: blocks 0, A, C, D, F, M, 1 and 9 in file
// order through the SPED pipe writer, one record at a time, from the month's processed work
// tables. A refused record sets the run's error indicator and the run goes on so that the log
// collects every refusal; a failing search ends the run (the exception goes out).

#include "framework/db/row_set.h"
#include "taxbooks/efd_contribuicoes/parametros_geracao.h"
#include "taxbooks/efd_contribuicoes/rotinas_contribuicoes.h"

#include <QVariantList>

#include <functional>
#include <vector>

namespace tarvo::db {
class Database;
}
namespace tarvo::jobs {
class JobControl;
}
namespace tarvo::taxbooks::efd {
class DestinoSped;
}

namespace tarvo::taxbooks::efd_contribuicoes {

// What a run's blocks share: the connection, the options, the writer and the job's control,
// the company's EFD parameters and the establishments of record 0140.
struct ContextoGeracao {
    db::Database &db;
    TParamGeracao &param;
    efd::DestinoSped &destino;
    jobs::JobControl &ctl;
    int versao = 6;
    db::RowSet paramEfd;         // NF_PARAM_EFDPISCOFINS of the company
    db::RowSet estabelecimentos; // SP_ERP_CONSFILIAL_EFD_REG0140

    // One record; -1 sets the error indicator.
    void registro(const QString &reg, const QVariantList &campos);
    void encerra(QChar bloco);
    // A search run as the others: the job may stop before it.
    db::RowSet pesquisa(const std::function<db::RowSet()> &busca);
    // The month's bounds over the branch list, with the document type.
    PeriodoContribuicoes_Args periodoTipo(int tipo) const;
    QString parametroEfd(const char *coluna) const;
};

class GeradorContribuicoes {
public:
    GeradorContribuicoes(db::Database &db, TParamGeracao &param, efd::DestinoSped &destino,
                         jobs::JobControl &ctl, int versao);

    // Inicia_SPED into the accountant's folder; false (error indicator set) when refused.
    bool IniciaArquivoEFD();
    void GeraRegistro0000();
    void GeraArquivoComMovimento();
    void GeraArquivoSemMovimento();

private:
    void GeraRegistrosEstabelecimento();
    void GeraBlocosMovimento();
    void registro0150();
    void registro0190();
    void registro0200();
    void registro0500();
    void blocoM();
    void registrosContribuicao(const char *consolidacao, const char *porCodigo,
                               const std::vector<ContribuicaoPeriodo> &apuradas);
    void encerramento();

    ContextoGeracao ctx_;
};

// Whether the month has any document the file is made of, with the month's bounds: invoices,
// and the bills and transport documents when their entries are selected.
bool temMovimento(db::Database &db, const TParamGeracao &param);

// Blocks C and D (blocos_contribuicoes.cpp).
void GeraBlocoC(ContextoGeracao &ctx);
void GeraBlocoD(ContextoGeracao &ctx);

} // namespace tarvo::taxbooks::efd_contribuicoes
