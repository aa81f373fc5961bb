#pragma once

// Steps 1 and 2 of the fiscal updater: the code lists of the step-2 boxes, the model product
// (its summary data or its fiscal lines, of the current company only), the work rows built from
// the model or from the typed fields, and every check step 2 runs before it lets the user on.
// The window keeps the fields; these functions read them as texts and say which field a
// failure points to, so that the rules run without widgets.

#include "catalogue/fiscal_updater_types.h"

#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::catalogue {

// --- Code lists of the step-2 boxes: the code stored and the text shown.
struct OpcaoCodigo {
    QString codigo;
    QString texto;
};
QList<OpcaoCodigo> modalidadesBcIcms();
QList<OpcaoCodigo> modalidadesBcIcmsSt();
QList<OpcaoCodigo> origensMercadoria();
QList<OpcaoCodigo> cstsIpi();
QList<OpcaoCodigo> cstsPisCofins();

// The explanatory lines shown under each operation of step 1.
QStringList explicacaoOperacao(OperacaoFiscal operacao);

// --- The model product.

// Whether the code names a product of the company.
bool produtoDaEmpresa(db::Database &db, int company, int codProd);

// The model rows (columns of the model query, texts trimmed, numbers as doubles, empty numbers
// as 0). Operations 0 to 2: the summary data of a summary-model product and the fiscal lines of
// a detailed one, restricted to the model code when one is used and given, and to the line
// filter's CFOP and UF when chosen. Operation 3: the model's own lines by CFOP and UF. Only the
// company's products and lines are read. Database errors are thrown.
QList<LinhaAtualizador> carregaModelo(db::Database &db, int company, OperacaoFiscal operacao,
                                      const ModeloAtualizador &modelo,
                                      const QString &cfopFiltro, const QString &ufFiltro);
// "ERRO ao pesquisar produto!", a carriage return, "Msg.Original: " and the error text.
QString msgErroPesquisaProduto(const QString &erro);
QString msgSemModelo(); // "Não existe modelo de produto na característica solicitada …"

// "code - description" of the company's fiscal text with that code; empty when there is none.
QString DescricaoTextoFiscal(db::Database &db, int company, int codFiscal);

// --- Step-2 fields as the window holds them: number texts with ',' as the decimal separator
// (empty: not given), box codes (empty: none chosen).
struct CamposPasso2 {
    QString cfop, uf, codFiscal, origem, cest;
    QString icms, baseIcms, stMva, stAliq, ivaSt, stRedBc;
    QString modBcIcms, modBcIcmsSt;
    QString aliqInterna, percFcp, cargaMediaSt, pautaIcms, pautaIcmsSt;
    QString aliqPis, cstPis, aliqCofins, cstCofins;
    QString cstIpi, ipi, pautaIpi, codEnquadIpi;
    bool ipiPorPauta = false; // "Vlr.Pauta"; false: "Alíquota"
    QString fatorQtdTrib, unidTrib;
    QString redBcEfetivo, aliqEfetivo;
    QString motivoDesoneracao, aliqDesonerado;
};

// The field a failed check puts the focus on.
enum class CampoPasso2 {
    Nenhum,
    CodModelo,
    LinhasModelo,
    FiltroCfop,
    FiltroUf,
    Cfop,
    Uf,
    TextoFiscal,
    AliqPis,
    CstPis,
    AliqCofins,
    CstCofins,
    Ipi,
    PautaIpi,
    CstIpi,
    Cest,
    FatorQtdTrib,
    UnidTrib,
};

struct FalhaPasso2 {
    QString mensagem;
    QString tipo = QStringLiteral("I");
    CampoPasso2 foco = CampoPasso2::Nenhum;
};

// What the checks know of the step besides its fields.
struct ContextoPasso2 {
    OperacaoFiscal operacao = OperacaoFiscal::CriarNova;
    ModeloAtualizador modelo;
    QString tipoInfFiscModelo; // TIPO_INF_FISC of the current model row ("" without one)
    bool cfopUfVisiveis = false; // the step-2 CFOP and UF fields are shown
    QString estCfop;             // EST of the chosen CFOP ("E" entry)
    int codProdModelo = 0;       // COD_PROD of the current model row (0 without one)
};

// The CST checks of leaving each box (and of step 2's "Avançar"). They may rewrite fields: an
// empty rate becomes "0,00" and, with the CFOP and UF shown, the CST takes its translation
// through CE_DE_PARA_CST (exit CFOPs back to the issuer's code, entry ones forward).
std::optional<FalhaPasso2> verificaCstPis(db::Database &db, CamposPasso2 &campos,
                                          const ContextoPasso2 &contexto);
std::optional<FalhaPasso2> verificaCstCofins(db::Database &db, CamposPasso2 &campos,
                                             const ContextoPasso2 &contexto);
std::optional<FalhaPasso2> verificaCstIpi(db::Database &db, CamposPasso2 &campos,
                                          const ContextoPasso2 &contexto);

// Step 2's "Avançar" up to the work row: the first failure in the order the window checks.
// `linhasTrabalho` are operation 3's model lines.
std::optional<FalhaPasso2> verificaPasso2(db::Database &db, CamposPasso2 &campos,
                                          const ContextoPasso2 &contexto,
                                          const QList<LinhaAtualizador> &linhasTrabalho);

// The whole "Avançar": verificaPasso2, then for operations 0 to 2 the single work row built
// and checked; on success `linhasTrabalho` holds it (operation 3's rows stay as they are). A
// failing work row leaves no rows.
std::optional<FalhaPasso2> avancaPasso2(db::Database &db, CamposPasso2 &campos,
                                        const ContextoPasso2 &contexto,
                                        QList<LinhaAtualizador> &linhasTrabalho);

// The single work row of operations 0 to 2 (MontaLinhaAtualizacao), without its checks.
LinhaAtualizador montaLinhaAtualizacao(const CamposPasso2 &campos, int codProdModelo);
// Operation 2: the work fields whose step-2 field was filled.
QSet<QString> camposPreenchidos(const CamposPasso2 &campos);

// The checks before a work row is kept; on success an IPI pauta not above 0 becomes null.
std::optional<FalhaPasso2> verificaLinhaTrabalho(LinhaAtualizador &linha, OperacaoFiscal operacao,
                                                 const QString &tipoInfFiscModelo);

// Operation 3 (CarregaLinhasModelo): one selected work row per model line, each checked; a
// failing line stops the load there (the rows before it stay) and is returned.
std::optional<FalhaPasso2> carregaLinhasModelo(db::Database &db, int company,
                                               const QList<LinhaAtualizador> &modelo,
                                               QList<LinhaAtualizador> &linhasTrabalho);

// ValidaLinhaModelo, on leaving the line filter's UF, for a model row of the detailed model:
// the filter's CFOP and UF are required (kind "E"; the model is reloaded all the same), then the
// model row's state must be valid (kind "I"; nothing is reloaded). `recarrega` says whether the
// model is loaded again.
std::optional<FalhaPasso2> validaLinhaModelo(const QString &tipoInfFiscModelo,
                                             const QString &cfopFiltro, const QString &ufFiltro,
                                             const QString &ufLinhaModelo, bool &recarrega);

} // namespace tarvo::catalogue
