#pragma once

// A product's fiscal lines (CE_PRODUTOS_TRIB): under the detailed fiscal model the product
// carries one line per operation code (CFOP) and state (UF), from which invoices and the tax
// calculator take its ICMS, ICMS-ST, IPI, PIS and COFINS data.
//
// The product window edits the lines of the current product in one dataset with cached
// updates: adding, changing and deleting lines only touches the dataset, and the product save
// (GravaTributacaoProduto) stamps the final company and product on every line and applies all
// pending inserts, updates and deletions inside the save's transaction (the dataset's apply
// joins the transaction already open, so a failed save leaves nothing behind). Cancelling the
// product discards the cached changes (CancelaLinhasFiscais).
//
// A line is refused at post when another line of the dataset already has its CFOP and UF:
// invoices look a line up by those two, so a second one would be picked arbitrarily. The
// table's key (company, product, CFOP, UF) refuses the same at the database.

#include "framework/db/dataset_field.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::catalogue {

// --- The record.

struct ColunaLinhaFiscal {
    const char *nome;
    db::FieldType tipo;
    int tamanho;         // characters of a text
    int escala;          // decimals of a number, -1 otherwise
    const char *titulo;  // the grid's title; empty: hidden
    const char *formato; // display format; empty: none
    bool obrigatoria;
};
// The columns of CE_PRODUTOS_TRIB in the grid's order.
const QList<ColunaLinhaFiscal> &colunasLinhaFiscal();

// Value of PRE_AUTO, the picture of the auto-fill column.
inline constexpr int imagemPreenchimentoAutomatico = 12;

// What the defaults of a posted line read: the current company and the current product's code.
struct ContextoLinhasFiscais {
    std::function<int()> empresa;
    std::function<int()> produto;
};

// Sets the product's line dataset up (adodtsProd_Trib): the record's fields with their titles,
// formats and required columns, the fiscal text lookups TEXTO_FISCAL, CST_ICMS and CFOP_AUX from
// `textosFiscais` (all rows of CE_FISCAL; may be null), the calculated PRE_AUTO, cached updates
// over CE_PRODUTOS_TRIB, text selecting no rows, and the checks of a post (see
// verificaLinhaFiscal). The dataset is left closed.
void preparaLinhasFiscais(db::Dataset &linhas, db::Dataset *textosFiscais,
                          ContextoLinhasFiscais contexto);

// Reopens the dataset on the company's lines of the product, by CFOP (AbreTributacaoProduto).
// Pending changes are dropped.
void abreLinhasFiscais(db::Dataset &linhas, int empresa, int produto);

// Reopens the fiscal text list (adodts_Fiscal) on all rows of CE_FISCAL.
void abreListaTextosFiscais(db::Dataset &textosFiscais);

// The checks of a post, in order (run by the dataset before every post, while it is open and
// not browsing): COD_EMP becomes the current company, COD_PROD the current product and an empty
// ENVIA_COD_BENEFICIO_FISCAL 'S'; then a line whose CFOP and UF another line already has is
// refused with msgLinhaFiscalDuplicada (tarvo::Error). The required CFOP, UF and ICMS rate are
// refused by the dataset itself after this.
void verificaLinhaFiscal(db::Dataset &linhas, const ContextoLinhasFiscais &contexto);

// "Já existe uma linha fiscal com o CFOP <cfop> e a UF <uf> para este produto. …"
QString msgLinhaFiscalDuplicada(const QString &cfop, const QString &uf);

// --- Operations of the taxation tab. `produtoEditando`: the product is being inserted or
// altered; `modeloDetalhado`: its TIPO_INF_FISC is 1.

// "Adicionar Registro": appends a line (true) only while editing a product of the detailed
// model; otherwise does nothing.
bool adicionaLinhaFiscal(db::Dataset &linhas, bool produtoEditando, bool modeloDetalhado);

// The question before deleting the current line: with its CFOP and UF when the CFOP is filled.
QString perguntaExclusaoLinhaFiscal(const db::Dataset &linhas);

// "Excluir Registro": while editing, asks (No by default) and deletes the current line when
// the answer is Yes and there are lines. True when a line was deleted.
bool excluiLinhaFiscal(db::Dataset &linhas, bool produtoEditando);

// What a double-click on the grid does, by the selected column.
enum class AcaoDuploClique { Nenhuma, PreenchimentoAutomatico, AbreTextosFiscais };
AcaoDuploClique acaoDuploCliqueGrade(const QString &coluna, bool produtoEditando,
                                     bool modeloResumido);
// Whether the column shows the grid's hint and the hand cursor (the fiscal text columns).
bool colunaAbreTextosFiscais(const QString &coluna);

// --- The fiscal text register.

// The form names under which the fiscal text routine appears in the menu catalogue.
QStringList formulariosTextosFiscais(); // "UF_frmTextosFiscais", "TfrmTextosFiscais"

enum class AcessoTextosFiscais { Permitido, SemAcesso, ErroConsulta };
// Whether the user holds, in the company, a menu routine whose form is the fiscal text
// register. On ErroConsulta `erro` receives the database's message.
AcessoTextosFiscais consultaAcessoTextosFiscais(db::Database &db, int empresa, int usuario,
                                                QString *erro = nullptr);

// AbreTextosFiscais: checks the right (a failed query: "Erro ao consultar acesso a rotina de
// Textos Fiscais! Msg.Original: …" kind "E"; none: "Usuário sem acesso a rotina de Textos
// Fiscais!" kind "I"), then runs `abreJanela` (shows the register modally) and reopens
// `textosFiscais` afterwards, also when the window failed (its error then goes on to the
// caller). True when the window was opened.
bool AbreTextosFiscais(db::Database &db, int empresa, int usuario,
                       const std::function<void()> &abreJanela, db::Dataset *textosFiscais);

// The summary page's fiscal code: false, with "Código fiscal informado não cadastrado no
// cadastro de textos fiscais!" (kind "E"), when CE_FISCAL has no text with the trimmed code.
// The window returns the focus to its edit.
bool ValidaCodigoFiscal(db::Database &db, const QString &codigo);

// --- Copy of a model product's lines (the product copy).

// Reading: opens `temporario` (adodtsTempProd_Trib) on the company's lines of the model
// product, by CFOP.
void leLinhasFiscaisModelo(db::Dataset &temporario, db::Database &db, int empresa, int modelo);

// Pouring: when `temporario` has lines, reopens `linhas` (the new product's lines: none) and
// appends one line per model line with the copied columns, posted into the cache. The model's
// PIS, COFINS and IPI pairs go only with their CST, the quantity factor and IPI pauta only
// above 0, the ledger account and tax-benefit code only when filled. False when the model has
// no lines (`linhas` untouched).
bool despejaLinhasFiscaisModelo(db::Dataset &temporario, db::Dataset &linhas);

// Both halves as the product copy calls them: reading with the model current, pouring later
// on the new product.
void CopiaLinhasFiscaisModelo(bool leitura, db::Dataset &temporario, db::Dataset &linhas,
                              db::Database &db, int empresa, int modelo);

// --- Save and cancel of the product.

// GravaTributacaoProduto: every line gets the company and the final product code, then all
// cached changes are written to CE_PRODUTOS_TRIB. Runs inside the product save's transaction.
void GravaTributacaoProduto(db::Dataset &linhas, int empresa, int produto);

// Discards every cached change of the lines.
void CancelaLinhasFiscais(db::Dataset &linhas);

} // namespace tarvo::catalogue
