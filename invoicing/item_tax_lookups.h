#pragma once

// The small tax lookups and writes invoicing asks about one item or header: PIS, COFINS and IPI
// of a product, whether a CFOP moves stock, whether the product has the tax line an invoice
// needs, whether the buyer is a final consumer, the accounting account, the freight of a state,
// the commercial unit of an invoice item, the order's address on the invoice, the customer's
// fiscal observation and the fiscal stock of every branch. They open no transaction; a step
// that shows its own failure runs inside a savepoint of the caller's.

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::invoicing {

// Opens `query` on the company's product with ALIQ_PIS and ALIQ_COFINS (null as 0) and CST_PIS,
// CST_COFINS (null as "00").
void ConsultaPisCofinsProduto(db::Dataset &query, int company, int product);

// HAB_PIS_COFINS_POR_FILIAL of the branch (TDIVISAO); "N" when the branch has no row.
QString PisCofinsPorFilial(db::Database &db, int company, int branch);

// Opens `query` on the branch's ALIQ_PIS (kind "P", trimmed) or ALIQ_COFINS (any other kind),
// null as 0, under that column's name.
void RetornaAliqPisCofinsFilial(db::Dataset &query, int company, const QString &kind, int branch);

// The tax line's PIS and COFINS (company, product, trimmed UF and CFOP). True when the line
// exists and either rate is not zero; with no line the rates are 0 and the CSTs empty.
bool ConsultaPisCofinsProdutoUF(db::Database &db, int company, int product, const QString &state,
                                const QString &cfop, double &aliqPis, double &aliqCofins,
                                QString &cstPis, QString &cstCofins);

// The tax line's IPI data. True when the line exists and ALIQ_IPI > 0. The factor and the list
// value come back as numbers (null as 0), never as locale text.
struct IpiProdutoUF {
    double aliqIpi = 0;
    QString cstIpi, unidTrib, procodbarTrib, codEnquadIpi;
    double fatorQtdTrib = 0;
    double vlrPautaIpi = 0;
};
bool ConsultaIPIProdutoUF(db::Database &db, int company, int product, const QString &state,
                          const QString &cfop, IpiProdutoUF &ipi);

// Both lookups above for a document's products at once (one statement a few hundred products
// at a time): the products that have the line, with what each lookup would give them.
struct PisCofinsProdutoUF {
    double aliqPis = 0, aliqCofins = 0;
    QString cstPis, cstCofins;
};
struct LinhaIpiPisCofinsUF {
    IpiProdutoUF ipi;
    PisCofinsProdutoUF pisCofins;
};
QHash<int, LinhaIpiPisCofinsUF> ConsultaIPIPisCofinsProdutosUF(db::Database &db, int company,
                                                                const QList<int> &products,
                                                                const QString &state,
                                                                const QString &cfop);

// True when the company's TCFO row of that COD_FISCAL moves stock (MOV_ESTOQUE 'S').
bool CFOPMovimentaEstoque(db::Database &db, int company, const QString &cfop);

// True when the product needs no tax line (TIPO_INF_FISC not "1") or has the one of CFOP and
// state; otherwise shows "Não foi possível encontrar dados do CFOP …" (kind "I") and false.
bool ValidaLinhaTributariaItemNF(db::Database &db, int company, const QString &cfop,
                                 const QString &product, const QString &state);

// Whether the sale goes to a final consumer under the treatment's IND_FINAL (0 no, 1 yes, 2 yes
// except a company registered for ICMS, other yes). A customer code above 0 reads PESSOA_FJ and
// CONTRIBUINTE_ICMS from TCLIENTES instead of the arguments (false when not found).
bool ConsumidorFinal(db::Database &db, int company, int customer, int indFinal,
                     const QString &pessoaFJ, const QString &contribuinteIcms);

// CONTA_CONTABIL of PRC_ERP_RETORNA_CONTA_CONTABIL's first row; empty when none (a failure
// shows its message and leaves it empty).
QString RetornaContaContabilProduto(db::Database &db, int company, int product, const QString &cfop,
                                    const QString &state);

// VR_FRETE of the state (T_ESTADOS.SIGLA), four decimals; 0 when none or on error (shown).
double RetornaFreteUF(db::Database &db, const QString &state);

// The commercial unit an invoice item goes out in: the customer's own unit of the product
// (TCLIENTES_PROD_COM_NFE, FATOR > 0), else the product's NF-e barcode unit (TRIB_NFE 'S').
// TIPO_CALC 'M' multiplies the quantity by the factor and divides the price; any other divides
// the quantity and multiplies the price. Nothing is rounded.
struct UnidadeComercial {
    QString unid;
    double qtd = 0;
    double vrUnit = 0;
};
std::optional<UnidadeComercial> RetornaUnidadeComercialItemNF(db::Database &db, int company,
                                                              int customer, int product, double qtd,
                                                              double vrUnit);

// Writes the commercial unit of the current invoice item of `header`'s invoice `codLanc`
// through InsereInfComercialItemNF; nothing when the item has no other unit.
void GravaUnidadeComercialItemNF(db::Database &db, const db::Dataset &header,
                                 const db::Dataset &item, int codLanc);

// Runs PRC_ERP_INSERE_NF_LANC_ITEM_INF_COM for the current invoice item.
void InsereInfComercialItemNF(db::Database &db, const db::Dataset &item, int codLanc,
                              const QVariant &qtd, const QVariant &vrUnit, const QString &unid);
// The same for an item given by its keys and product.
void InsereInfComercialItemNF(db::Database &db, int company, int branch, int codLanc, int item,
                              int product, const QVariant &qtd, const QVariant &vrUnit,
                              const QString &unid);

// Runs PRC_ERP_INSERE_ENDERECO_NF; a failure shows "Erro ao gravar endereço para lançamento da
// Nota Fiscal." (kind "E") and the caller goes on. addressKind: "P" the order's, "C" the
// customer's.
void GravaEnderecoPedidoNF(db::Database &db, int company, int branch, int order, int codLanc,
                           int customer, const QString &addressKind, bool lancamentoNovo = false);

// The customer's OBS_FISCAL trimmed and followed by one blank; empty when it is empty.
QString RetornaObsFiscalCliente(db::Database &db, int company, int customer);

// The company's products with their fiscal stock in every branch, for the fiscal stock closing:
// `query` becomes an in-memory dataset with COD_EMP, COD_PROD, DESCRICAO, ESTOQUE (the
// product's EST_FISCAL), one ESTOQ_FILIAL_<branch> column per branch of TDIVISAO in branch
// order, UNID, COD_SET, DESC_SETOR and SETOR_ABREV, ordered by description. The branches come
// back in `branches`.
void ConsultaEstoqueFiscalFiliais(db::Database &db, db::Dataset &query, int company,
                                  QList<int> *branches = nullptr);

} // namespace tarvo::invoicing
