#pragma once

// The tax-data checks a product must pass before it is written: its own required tax fields
// (ValidaCamposFiscaisProduto) and the consistency of its tax codes and rates, and of each of
// its fiscal lines, with the code tables (ValidaTributacaoProduto).
//
// The checks work on plain values (ProdutoFiscal, LinhaFiscal) so that the product save, which
// holds the record in datasets, and the fiscal consistency report, which reads many products,
// run the same rules: the `verifica…` calls return the first failure without showing anything;
// the `Valida…` calls of the window's names show it (MensagemSistema, kind "I") and return
// whether the check passed. A failure names the field the window focuses; the window maps it
// to its tab, page and control. Query errors propagate (db::DbError).

#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::catalogue {

// An absent value (null column) is std::nullopt or a null/blank text.
struct ProdutoFiscal {
    QString tipoInfFisc; // TIPO_INF_FISC: "1" detailed, "0" or empty summary
    QString nbm;         // NCM
    QString cest;
    QString tipoItem;
    QString codCtContInventario;
    std::optional<double> icms;
    std::optional<double> baseIcms;
    std::optional<int> codFiscal;
    QString origMerc;
    QString cstPis;
    std::optional<double> aliqPis;
    QString cstCofins;
    std::optional<double> aliqCofins;
    QString cstIpi; // "XX": not defined
    std::optional<double> ipi;
    QString codEnquadIpi;
};

struct LinhaFiscal {
    QString cfop; // as read from its five-character column
    QString uf;
    std::optional<double> aliqIcms;
    std::optional<double> redBcIcms;
    std::optional<int> codFiscal;
    std::optional<double> stPercMva;
    std::optional<double> stAliqIcmsInterna;
    std::optional<double> cargaMediaSt;
    std::optional<double> percDiferIcms;
    QString modBcIcms;
    QString modBcIcmsSt;
    std::optional<double> vlrPautaIcmsSt;
    std::optional<double> vlrPautaIcmsInterna;
    QString cstPis;
    std::optional<double> aliqPis;
    QString cstCofins;
    std::optional<double> aliqCofins;
    QString cstIpi;
    std::optional<double> aliqIpi;
    std::optional<double> vlrPautaIpi;
    std::optional<double> fatorQtdTrib;
    QString unidTrib;
    std::optional<double> aliqIcmsDesonerado;
    std::optional<int> motivoDesoneracao;
};

// Reads the values from the current record of a dataset over CE_PRODUTOS, or from every record
// of one over CE_PRODUTOS_TRIB (the current record is kept). Fields the dataset lacks are absent.
ProdutoFiscal produtoFiscalDoRegistro(const db::Dataset &produto);
QList<LinhaFiscal> linhasFiscaisDoDataset(db::Dataset &linhas);

// What the window brings forward for a failure.
enum class CampoFiscal {
    Nenhum,
    OrigemMercadoria,
    AliquotaPis,
    CstPis,
    AliquotaCofins,
    CstCofins,
    AliquotaIpi,
    CstIpi,
    EnquadramentoIpi,
    Ncm,
    Cest,
    PaginaDetalhado,      // the page "...Detalhado..." of the taxation tab
    ContaInventario,      // the tab "...Contábil...", inventory account
    AliquotaIcmsResumido, // the page "...Resumido...", "% ICMS"
    LinhaFiscal,          // the tab "...Tributação...", page "...Detalhado...", line current
    GradeLinhaFiscal,     // as LinhaFiscal, and the grid gets the focus
};

struct FalhaFiscal {
    QString mensagem;
    CampoFiscal campo = CampoFiscal::Nenhum;
    bool destacaObrigatorios = false; // the labels of required fields turn red
    int linha = -1;                   // index of the failing fiscal line
};

// --- The two checks of the save.

// Turns an empty ICMS and base reduction into 0 (the only change made), then the required
// fields in order.
std::optional<FalhaFiscal> verificaCamposFiscaisProduto(ProdutoFiscal &produto,
                                                        const QList<LinhaFiscal> &linhas);
bool ValidaCamposFiscaisProduto(ProdutoFiscal &produto, const QList<LinhaFiscal> &linhas,
                                FalhaFiscal *falha = nullptr);

// The consistency rules of the product and, for the detailed model, of every line in order.
std::optional<FalhaFiscal> verificaTributacaoProduto(db::Database &db, int company,
                                                     const ProdutoFiscal &produto,
                                                     const QList<LinhaFiscal> &linhas);
bool ValidaTributacaoProduto(db::Database &db, int company, const ProdutoFiscal &produto,
                             const QList<LinhaFiscal> &linhas, FalhaFiscal *falha = nullptr);

// Whether a failure of ValidaTributacaoProduto stops the save: the company's invoicing
// parameter VALIDA_CONS_FISCAL is 'S'. Otherwise its message is informative.
bool consistenciaFiscalImpedeGravacao(db::Database &db, int company);

// --- The single rules, under the window's names. Those with a message show it (kind "I").

bool ValidaNCM(db::Database &db, int company, const QString &ncm);
bool CSTExiste(db::Database &db, const QString &imposto, const QString &cst);
bool CSTCondizComAliquota(db::Database &db, const QString &imposto, const QString &cst,
                          double aliquota);
bool CSTCondizComCFOP(db::Database &db, int company, const QString &imposto, const QString &cfop,
                      const QString &cst);

// The line label: "CFOP: " + the CFOP padded to five characters + "UF: " + the state.
QString rotuloLinhaFiscal(const LinhaFiscal &linha);

// The checks that read the product and its current line work on this context.
struct ContextoFiscal {
    db::Database &db;
    int company;
    const ProdutoFiscal &produto;
    const LinhaFiscal *linha = nullptr; // the current fiscal line, if any
};

bool ValidaCFOPLinhaFiscal(const ContextoFiscal &ctx, const QString &cfop);
bool ValidaUFLinhaFiscal(const ContextoFiscal &ctx, const QString &uf);
bool ValidaCFOPAuxiliar(const ContextoFiscal &ctx, const QString &cfop,
                        std::optional<int> codFiscal);
bool ValidaCSTICMS(const ContextoFiscal &ctx, const QString &rotulo, std::optional<int> codFiscal,
                   double aliqIcms, double redBc, double mva, double aliqSt, double cargaMedia);
bool ValidaCEST(const ContextoFiscal &ctx, const QString &rotulo, int cst, double aliqSt);
bool ValidaICMSDesonerado(const ContextoFiscal &ctx, const QString &rotulo, int cst);
bool ValidaModalidadePauta(const QString &modalidadeIcms, const QString &modalidadeSt,
                           double pautaSt, double pautaIcms);

} // namespace tarvo::catalogue
