#pragma once

// The writers of the accounting integration file: one record per source row in each layout,
// and the Prosoft double-entry batches. They append to an ArquivoIntegracao held in memory, so
// a refused run leaves no file behind. Source rows are read by column name; a column the
// source does not have stops the run.

#include "framework/db/row_set.h"

#include <QByteArray>
#include <QDate>
#include <QString>

namespace tarvo::taxbooks {

// Every line ends in CR LF, the last one too; nothing else is written.
class ArquivoIntegracao {
public:
    void adiciona(const QByteArray &registro);
    const QByteArray &conteudo() const { return bytes_; }
    int linhas() const { return linhas_; }

private:
    QByteArray bytes_;
    int linhas_ = 0;
};

// The sources of the simple-entry mode (Prosoft LC1, DataPlus, Prosis).
enum class FonteSimples { Receber, Pagar, PagarDespesas };

// Prosoft simple entry: the row as one LC1 record numbered `sequencia`.
void GravaLC1Prosoft(ArquivoIntegracao &arquivo, int sequencia, FonteSimples fonte,
                     const db::RowSet &rows, qsizetype row);
void GravaRegistroDataPlus(ArquivoIntegracao &arquivo, const db::RowSet &rows, qsizetype row);
// `historicoPadrao`: the standard history of payables or expenses (receivables write 998).
void GravaRegistroProsis(ArquivoIntegracao &arquivo, FonteSimples fonte, const db::RowSet &rows,
                         qsizetype row, const QString &historicoPadrao);
// `tipoLancPorTipoDoc`: position 328 takes the first character of TIPODOC, not TIPO_LANC.
void GravaRegistroFolhamatic(ArquivoIntegracao &arquivo, const db::RowSet &rows, qsizetype row,
                             bool tipoLancPorTipoDoc);
// `contraparteComoVeio`: the expenses' CNPJ_DES written as returned, not punctuated CNPJ_CLI.
void GravaRegistroCucaFresca(ArquivoIntegracao &arquivo, const db::RowSet &rows, qsizetype row,
                             bool contraparteComoVeio);
void GravaRegistroContimatic(ArquivoIntegracao &arquivo, const db::RowSet &rows, qsizetype row);

void GravaCabecalhoLC1Prosoft(ArquivoIntegracao &arquivo, int sequencia, int qtdLinhas,
                              const QString &historico, const QDate &data);
void GravaLinhaLC2Prosoft(ArquivoIntegracao &arquivo, int sequencia, QChar debitoCredito,
                          const QString &terceiro, int linha, double valor, const QString &conta,
                          const QString &historico);

// The parts of the double-entry mode.
enum class ParteDobrada { Receber, Fornecedores, Despesas };

// Writes the batches of one header row (`cabecalho` row `row`) over its detail rows: ⌈n/199⌉
// batches for n rows, each a header, the bank line 001 and one line per counter-account; a
// single batch's bank line carries the header row's amount, one among several the sum of its
// rows. Returns the next sequence number. Throws tarvo::Error when the detail rows are not the
// header's QTD_CONTAS.
int GravaLotesPartidaDobrada(ArquivoIntegracao &arquivo, int sequencia, ParteDobrada parte,
                             const db::RowSet &cabecalho, qsizetype row,
                             const db::RowSet &detalhes);

} // namespace tarvo::taxbooks
