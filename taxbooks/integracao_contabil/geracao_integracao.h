#pragma once

// One run of the accounting integration file: the sources of the chosen layout and kind, the
// records built in memory (a refused run leaves no file), then the file written under a
// temporary name and renamed when whole. A Folhamatic run that wrote rows logs itself and its
// file in one transaction, the file renamed only after the commit.

#include "framework/app/job_runner.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace tarvo::db {
class Database;
}

namespace tarvo::taxbooks {

enum class LayoutIntegracao { Prosoft = 0, DataPlus, Prosis, Folhamatic, CucaFresca, Contimatic };
enum class MovimentoIntegracao { Receber, Pagar };

struct PedidoIntegracao {
    int empresa = 0;
    int filial = 0;
    QDate inicio;
    QDate fim;
    LayoutIntegracao layout = LayoutIntegracao::Prosoft;
    bool partidaDobrada = false; // Prosoft only
    MovimentoIntegracao movimento = MovimentoIntegracao::Receber;
    QString historicoFornecedor = QStringLiteral("999"); // Prosis
    QString historicoDespesa = QStringLiteral("997");    // Prosis
    int usuario = 0;
    QString nomeUsuario;
};

struct ResultadoIntegracao {
    QByteArray conteudo;
    int registros = 0;    // source rows written
    bool haDados = false; // the sources had rows (the success texts depend on it)
    QString aviso;        // a "no data" text to show (kind "I"), when there is one
};

// "Cadastre uma filial." without a branch; "Data Inválida" for a period not set.
// Then builds the file's records. Throws tarvo::Error with the step's text when a source
// fails or a value does not fit its field (nothing is written then).
// `ctl`, when given, sees each source read and may stop the run before the next.
ResultadoIntegracao GeraIntegracaoContabil(db::Database &db, const PedidoIntegracao &pedido,
                                           jobs::JobControl *ctl = nullptr);

// GeraIntegracaoContabil as a job on a connection of its own, a step per source read:
// `resultado` is replaced when the last is done, so a cancel leaves it as it was (no file is
// written and nothing is logged before GravaIntegracaoContabil).
jobs::Job JobGeraIntegracaoContabil(db::Database &db, const PedidoIntegracao &pedido,
                                    ResultadoIntegracao &resultado);

// Folhamatic and Cuca Fresca: whether any source of the kind has rows ("Período sem
// movimentação." is the window's when not).
bool HaMovimento(db::Database &db, const PedidoIntegracao &pedido);

// The preview of a Folhamatic run: one row per source row (receivables in the file's order;
// payables suppliers, expenses, expense and supplier interest and discounts), the fields of
// the preview grid as texts in its order (see CamposPreviewFolhamatic).
QList<QStringList> LinhasPreviewFolhamatic(db::Database &db, const PedidoIntegracao &pedido);
// Field name, width and grid title of the preview, in order; `visivel` false for the cost
// centres and the archive number.
struct CampoPreview {
    QString nome;
    int largura = 0;
    QString titulo;
    bool visivel = true;
};
const QList<CampoPreview> &CamposPreviewFolhamatic();

// Writes the file at `caminho` (replacing one of that name). A Folhamatic run with rows logs
// LOG_INTCONT_FOLHAMATIC and its file LOG_INTCONT_FOLHAMATIC_ARQ under one COD_GERACAO, in
// the same transaction; returns that number (0 when nothing was logged).
int GravaIntegracaoContabil(db::Database &db, const PedidoIntegracao &pedido,
                            const ResultadoIntegracao &resultado, const QString &caminho);

// The stored file of a logged run of the company (PRC_ERP_EXPORTA_ARQ_TXT), written to
// `caminho` + ".txt". Throws tarvo::Error when the run is not the company's.
QString ExportaArquivoGerado(db::Database &db, int empresa, int filial, int geracao, int usuario,
                             const QString &caminho);

} // namespace tarvo::taxbooks
