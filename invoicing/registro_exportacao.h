#pragma once

// The company's export declarations (NF_EXPORTACAO) with their fiscal documents
// (NF_EXPORTACAO_DOCUMENTOS) and the purchase notes of each document (NF_EXPORTACAO_INDIRETA),
// as the SPED Fiscal file reports them: their checks, the documents of an authorised NF-e, and
// the save and delete of the three levels in one transaction.

#include "invoicing/register_rows.h"
#include "invoicing/trat_fisc_register.h"

#include <QDate>
#include <QDateTime>

#include <functional>
#include <optional>
#include <vector>

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

const TabelaRegistro &TabelaExportacao();
const TabelaRegistro &TabelaDocumentosExportacao();
const TabelaRegistro &TabelaExportacaoIndireta();

// One declaration as the window holds it until it is saved.
struct DeclaracaoExportacao {
    QVariantMap cabecalho;               // NF_EXPORTACAO; COD_EXPORTACAO 0 until saved
    std::vector<QVariantMap> documentos; // by COD_EXP_DOC
    std::vector<QVariantMap> indiretas;  // by COD_EXP_DOC, COD_EXP_IND
};

// A new declaration of the company: branch 1, both dates `hoje`, "Declaração de Exportação",
// direct export, transport document "01", country "13".
DeclaracaoExportacao NovaDeclaracaoExportacao(int empresa, const QDate &hoje);

// The company's stored declaration with its documents and notes; nullopt without it.
std::optional<DeclaracaoExportacao> CarregaDeclaracaoExportacao(db::Database &db, int empresa,
                                                                int codExportacao);

// The checks before a save, in the window's order; the column to focus with the refusal.
std::optional<RecusaRegistro> ValidaRegistroExportacao(const QVariantMap &cabecalho);
std::optional<RecusaRegistro> ValidaDocumentoExportacao(const QVariantMap &documento);
std::optional<RecusaRegistro> ValidaExportacaoIndireta(const QVariantMap &nota);

// "Adicionar": the next document (model "55"), or the next note of document `codExpDoc`.
QVariantMap NovoDocumentoExportacao(const DeclaracaoExportacao &d);
QVariantMap NovaExportacaoIndireta(const DeclaracaoExportacao &d, int codExpDoc);

// "Salvar" of a row: its checks, then its audit pair (creation for a new row, alteration for
// one already listed), kept at `indice` or appended (−1).
std::optional<RecusaRegistro> SalvaDocumentoExportacao(DeclaracaoExportacao &d, int indice,
                                                       QVariantMap documento,
                                                       const QString &usuario,
                                                       const QDateTime &agora);
std::optional<RecusaRegistro> SalvaExportacaoIndireta(DeclaracaoExportacao &d, int indice,
                                                      QVariantMap nota, const QString &usuario,
                                                      const QDateTime &agora);
// "Remover" of a document takes its notes with it.
void RemoveDocumentoExportacao(DeclaracaoExportacao &d, int indice);

// "Pesquisar NF emitida": one document per item of the company's authorised NF-e of that branch,
// by number and series or by access key. "Nota fiscal não encontrada!" without one.
std::optional<QString> AdicionaDocumentosNFEmitida(db::Database &db, int empresa, int filial,
                                                   const QString &numero, const QString &serie,
                                                   const QString &chave, DeclaracaoExportacao &d,
                                                   const QString &usuario, const QDateTime &agora);

// Saves the declaration and replaces its documents and notes, in one transaction: a new one
// takes the next code (never one a deleted declaration had), the audit pair of creation or
// alteration. Throws the check's message; `antesIndiretas` runs before the notes are written
// (tests force a failure there). Returns the code.
int GravaDeclaracaoExportacao(db::Database &db, int empresa, DeclaracaoExportacao &d,
                              const QString &usuario,
                              const std::function<void()> &antesIndiretas = {});

// Deletes the declaration with its documents and notes, in one transaction.
void ExcluiDeclaracaoExportacao(db::Database &db, int empresa, int codExportacao);

} // namespace tarvo::invoicing
