#pragma once

// Paid payable instalments carried to a branch that keeps its books in a database of its own:
// the instalments of the source branch paid with a payment form marked for the transfer to
// that branch, and the run that re-creates each chosen one, open, under the same title in the
// destination (the title written once, with the source title's whole total), then marks the
// source instalment transferred.
//
// The destination is opened for the run from the branch register (app::ConexaoDaFilial, the
// main connection's engine) and closed after it. Both transactions stay open to the last write;
// the destination commits first, then the source, with the run's usage row. Any failure rolls
// both back. The destination's lookups are of the title's company, by equality, every value
// bound.

#include "framework/db/database.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace tarvo::jobs {
class JobControl;
}

namespace tarvo::payables {

// One listed instalment with its title and what the run found.
struct ParcelaTransferir {
    bool seleciona = false;
    // The title.
    int COD_EMP = 0, COD_FORN = 0, TITULO = 0, COD_DIV = 0;
    QDate DT_EMISSAO;
    double VR_TOTAL = 0;
    QVariant CENTRO_CUSTOS, FPG, COD_CUSTOS, CONTA_RESULTADO_RED, COD_HIST_PADRAO, DOC;
    QString OBS, SITUACAO, FLAG, OPERACAO, ESPECIE, SERIE, TIPO_INCLUSAO, TIPO_TITULO;
    // The instalment.
    int PARCELA = 0;
    double VR_PARCELA = 0, VR_PAGO = 0;
    QDate DT_VENCTO, DT_PAGTO, DT_VENCTO_ORIG;
    QString BOLETO, OBS_PARCELA;
    // Looked up in the source.
    QString DESCRICAO, CNPJ, CONDICAO_PAGTO;
    int FILIAL_DESTINO = 0, COD_INT_FILIAL_DESTINO = 0;
    // The run's findings and log.
    bool possuiFornDesp = true, possuiCpg = true, possuiCentroCusto = true,
         possuiContaResultado = true, possuiHistoricoPadrao = true;
    QString LOG;
    bool falhouVerificacao() const;
};

QList<ParcelaTransferir> CarregaParcelasTransferir(db::Database &db, int empresa,
                                                   int filialOrigem, int filialDestino);

struct TransferenciaFiliais {
    int empresa = 0;
    int filialDestino = 0;
    int usuario = 0;       // COD_USER, for the right
    QString nomeUsuario;   // NOME, on the titles and the usage row
};

struct ResultadoTransferencia {
    int enviadas = 0;
    int naoEnviadas = 0;
};

QString MensagemErroConexaoFilial(); // "Erro ao conectar com banco de dados! Processo abortado!"
// The labels and the usage row's text of a run.
QString TextoEnviadas(int n);
QString TextoNaoEnviadas(int n);
QString RotinaAuditoriaTransferencia(const ResultadoTransferencia &r);

// The run over the selected rows (their LOG and findings filled in). Throws Error with the
// failing step's message when anything but a row's own checks fails: then nothing of the run
// stays in either database. `abreDestino` opens the destination (tests may refuse it).
ResultadoTransferencia TransfereParcelas(
    db::Database &origem, const TransferenciaFiliais &t, QList<ParcelaTransferir> &linhas,
    jobs::JobControl *controle = nullptr,
    const std::function<std::unique_ptr<db::Database>(const db::ConnectionSettings &)>
        &abreDestino = {});

// The run as a job (progress per row, not cancellable: the transactions end together).
ResultadoTransferencia TransfereParcelasJob(db::Database &origem, const TransferenciaFiliais &t,
                                            QList<ParcelaTransferir> &linhas);

} // namespace tarvo::payables
