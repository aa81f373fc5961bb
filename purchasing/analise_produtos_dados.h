#pragma once

// The product analyses centre's data: the 168 pivot fields over PRC_ERP_ANALISE_PRODUTOS (each
// with its fixed identifier, never renamed: saved layouts store it), the workbook export and the
// e-mail of the workbook.
//
// PRC_ERP_ANALISE_PRODUTOS: one row per product of the company (PSITUACAO 'S' active, 'N'
// inactive, 'T' all), in code order, with the columns of CamposAnaliseProdutos(). With
// PEXIBE_DADOS_FILIAL 'S' a product has one row per branch row (CE_PRODUTOS_FILIAL); with
// PEXIBE_MULTI_UNID 'S' one per extra unit (CE_PRODUTOS_COD_BARRAS); with PEXIBE_TRIB_DET 'S'
// one per CFOP and state of its detailed taxation (CE_PRODUTOS_TRIB); a product without such
// rows keeps one row. The columns of a group whose flag is 'N' are null. One statement.

#include "framework/core/ry_email.h"
#include "framework/db/row_set.h"
#include "framework/report/pivot_model.h"

#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::purchasing {

struct CampoAnaliseProdutos {
    const char *coluna;
    const char *id;
    const char *titulo;
    char tipo;           // 'I' integer, 'D' date-time, 'N' decimal .00, 'Q' .000, 'C' .0000, 'T' text
    const char *origem;  // the select expression
};

const QList<CampoAnaliseProdutos> &CamposAnaliseProdutos();
// The pivot model of the centre: every field, the control field marked, each in the filter area.
report::PivotModel ModeloAnaliseProdutos();

struct FiltrosAnaliseProdutos {
    int situacao = 0; // 0 "Ativos", 1 "Inativos", 2 "Todos"
    bool tributacaoDetalhada = false;
    bool dadosFilial = false;
    bool multiplasUnidades = false;
};
db::RowSet ExecutaAnaliseProdutos(db::Database &db, int empresa, const FiltrosAnaliseProdutos &f);

// "<home>/Relatorios_Produtos/Analise_Produtos.xlsx".
QString ArquivoAnaliseProdutos();
// Writes the grid the model shows over the rows as a workbook; throws Error on failure.
void ExportaAnaliseProdutos(const report::PivotModel &modelo, const db::RowSet &linhas,
                            const QString &arquivo);

struct EnvioAnaliseProdutos {
    QString destinatarios, assunto, mensagem;
    QString remetenteNome; // the company's trade name
};
struct ResultadoEnvioAnalise {
    bool enviado = false;
    QString mensagem; // to show
    QString tipo;     // "I" or "E"
    QString status;   // the status bar's text afterwards
    QString arquivo;  // the workbook, when written
};
// Writes the workbook, then sends it from the user's account (password opened for the send
// only); the workbook is deleted once sent. Blank mail settings stop after the workbook.
ResultadoEnvioAnalise EnviaAnaliseProdutosEmail(db::Database &db, int empresa, int usuario,
                                                const report::PivotModel &modelo,
                                                const db::RowSet &linhas,
                                                const EnvioAnaliseProdutos &envio,
                                                const QString &arquivo = ArquivoAnaliseProdutos(),
                                                const EmailOptions &opcoes = EmailOptions());

struct PRC_ERP_ANALISE_PRODUTOS_Args {
    int PCOD_EMP = 0;
    QString PSITUACAO;       // 'S', 'N' or 'T'
    QString PEXIBE_TRIB_DET; // 'S' or 'N', as the two below
    QString PEXIBE_DADOS_FILIAL;
    QString PEXIBE_MULTI_UNID;
};
db::RowSet PRC_ERP_ANALISE_PRODUTOS(db::Database &db, const PRC_ERP_ANALISE_PRODUTOS_Args &args);

} // namespace tarvo::purchasing
