#include "catalogue/product_tax_validation.h"

#include "catalogue/catalogue_schema.h"
#include "catalogue/tax_reference_tables.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/dataset.h"
#include "framework/db/transaction.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tarvo;
using namespace tarvo::catalogue;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Company 1 with branch 1 (regime 1). CFOPs: 5102 exit in-state, 6102 exit out-of-state,
// 1102 entry in-state, 2102 entry out-of-state; all but 2102 are treatments of company 1 and
// 5102 also of company 2. Fiscal texts by their ICMS code: 1 "00", 2 "10", 3 "20", 4 "90",
// 5 "900", 6 "40", 7 "30", 8 "101", 9 "60", 13 "202", 14 "70"; 10, 11 and 12 are "00" with
// the auxiliary CFOPs 6102, 1102 and 2102. NCM 22021000 is in the tax table of company 1.
struct Fixture {
    // The areas whose tables the checks read, with their real schemas.
    TestDatabase t{{app::registerAppSchema, invoicing::registerInvoicingSchema,
                    commercial::registerCommercialSchema, stock::registerStockSchema,
                    registerCatalogueSchema}};
    db::Database &db = t.db();

    Fixture()
    {
        seedTabelasTributarias(db);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, CRT) VALUES (1, 1, 1)"_s);
        db.exec(u"INSERT INTO CE_PARAMETRO (VALIDA_CONTA_CONTABIL_PRODUTO) VALUES ('S')"_s);
        db.exec(u"INSERT INTO NF_PARAMETROS (COD_EMP, VALIDA_CONS_FISCAL) VALUES (1, 'S'),"
                " (2, 'N')"_s);
        db.exec(
            u"INSERT INTO NF_IBPTAX (COD_EMP, UF, VERSAO, NCM, EX, TABELA) VALUES (1, 'SP', '1', '22021000', 0, '0'), (2, 'SP', '1', '99999999', 0, '0')"_s);
        db.exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, EST, FORA_ESTADO) VALUES"
                " (1, 1, '5102', 'S', 'N'), (1, 2, '6102', 'S', 'S'), (1, 3, '1102', 'E', 'N'),"
                " (1, 4, '2102', 'E', 'S')"_s);
        db.exec(u"INSERT INTO NF_TRAT_FISC (COD_EMP, COD_TRAT_FISC, COD_FISCAL) VALUES"
                " (1, 1, '5102'), (1, 2, '6102'), (1, 3, '1102'), (2, 1, '5949')"_s);
        const struct {
            int code;
            const char *cst;
            const char *aux;
        } texts[] = {{1, "00", nullptr},   {2, "10", nullptr},  {3, "20", nullptr},
                     {4, "90", nullptr},   {5, "900", nullptr}, {6, "40", nullptr},
                     {7, "30", nullptr},   {8, "101", nullptr}, {9, "60", nullptr},
                     {10, "00", "6102"},   {11, "00", "1102"},  {12, "00", "2102"},
                     {13, "202", nullptr}, {14, "70", nullptr}};
        for (const auto &text : texts)
            db.exec(u"INSERT INTO CE_FISCAL (COD_EMP, COD_FISCAL, DESCRICAO, TRIB_ICMS, CFOP_AUX)"
                    " VALUES (1, ?, 'TEXTO', ?, ?)"_s,
                    {text.code, QString::fromLatin1(text.cst),
                     text.aux ? QVariant(QString::fromLatin1(text.aux)) : QVariant()});
    }
};

// A detailed product with one exit line that passes every rule.
ProdutoFiscal produtoValido()
{
    ProdutoFiscal p;
    p.tipoInfFisc = u"1"_s;
    p.nbm = u"22021000"_s;
    p.cest = u"0300100"_s;
    p.tipoItem = u"00"_s;
    p.icms = 18;
    p.baseIcms = 0;
    p.codFiscal = 1;
    p.origMerc = u"0"_s;
    p.cstPis = u"01"_s;
    p.aliqPis = 1.65;
    p.cstCofins = u"01"_s;
    p.aliqCofins = 7.6;
    p.cstIpi = u"XX"_s;
    return p;
}

LinhaFiscal linhaValida()
{
    LinhaFiscal l;
    l.cfop = u"5102"_s;
    l.uf = u"SP"_s;
    l.aliqIcms = 18;
    l.redBcIcms = 0;
    l.codFiscal = 1;
    l.modBcIcms = u"3"_s;
    l.modBcIcmsSt = u"4"_s;
    l.cstPis = u"01"_s;
    l.aliqPis = 1.65;
    l.cstCofins = u"01"_s;
    l.aliqCofins = 7.6;
    l.fatorQtdTrib = 1;
    l.unidTrib = u"UN"_s;
    return l;
}

enum class Verificacao { Campos, Tributacao };

struct Caso {
    const char *nome;
    Verificacao verificacao;
    std::function<void(ProdutoFiscal &, QList<LinhaFiscal> &, db::Database &)> prepara;
    QString mensagem; // empty: the check passes
    CampoFiscal campo = CampoFiscal::Nenhum;
    int linha = -1;
    bool destaca = false;
};

using P = ProdutoFiscal;
using Ls = QList<LinhaFiscal>;
using D = db::Database;
using C = CampoFiscal;
constexpr auto Campos = Verificacao::Campos;
constexpr auto Trib = Verificacao::Tributacao;

// The line label of the valid line, and a line message of it.
const QString kRotulo = u"CFOP: 5102 UF: SP"_s;
QString naLinha(const QString &texto)
{
    return kRotulo + u"\r"_s + texto;
}

// Sets the first line's ICMS code (fiscal text) and rates.
void icms(Ls &ls, int texto, double aliq, double mva = 0, double st = 0, double carga = 0)
{
    ls[0].codFiscal = texto;
    ls[0].aliqIcms = aliq;
    ls[0].stPercMva = mva;
    ls[0].stAliqIcmsInterna = st;
    ls[0].cargaMediaSt = carga;
}

void pisCofins(Ls &ls, const QString &cst, std::optional<double> aliq)
{
    ls[0].cstPis = ls[0].cstCofins = cst;
    ls[0].aliqPis = ls[0].aliqCofins = aliq;
}

// The product's own fields and rules.
QList<Caso> casosProduto()
{
    return {
        // Required fields of the product.
        {"valid product", Campos, [](P &, Ls &, D &) {}, {}},
        {"origin empty", Campos, [](P &p, Ls &, D &) { p.origMerc = u" "_s; },
         u"Origem da Mercadoria deve ser preenchida!"_s, C::OrigemMercadoria, -1, true},
        {"PIS rate empty", Campos, [](P &p, Ls &, D &) { p.aliqPis.reset(); },
         u"Alíquota do PIS deve ser preenchida!"_s, C::AliquotaPis, -1, true},
        {"PIS code empty", Campos, [](P &p, Ls &, D &) { p.cstPis.clear(); },
         u"CST do PIS deve ser preenchida!"_s, C::CstPis, -1, true},
        {"COFINS rate empty", Campos, [](P &p, Ls &, D &) { p.aliqCofins.reset(); },
         u"Alíquota do COFINS deve ser preenchida!"_s, C::AliquotaCofins, -1, true},
        {"COFINS code empty", Campos, [](P &p, Ls &, D &) { p.cstCofins.clear(); },
         u"CST do COFINS deve ser preenchida!"_s, C::CstCofins, -1, true},
        {"PIS and COFINS codes differ", Campos, [](P &p, Ls &, D &) { p.cstCofins = u"02"_s; },
         u"As CST de PIS e COFINS não podem ser diferentes!"_s, C::CstPis},
        {"IPI defined without rate", Campos, [](P &p, Ls &, D &) { p.cstIpi = u"50"_s; },
         u"Alíquota do IPI deve ser preenchida!"_s, C::AliquotaIpi, -1, true},
        {"IPI framework of 2 characters", Campos,
         [](P &p, Ls &, D &) {
             p.cstIpi = u"50"_s;
             p.ipi = 10;
             p.codEnquadIpi = u"99 "_s;
         },
         u"Código do Enquadramento Legal do IPI deve ser preenchido com 3 caracteres!"_s,
         C::EnquadramentoIpi},
        {"IPI framework ignored when IPI is not defined",
         Campos,
         [](P &p, Ls &, D &) { p.codEnquadIpi = u"99"_s; },
         {}},
        {"NCM of 7 characters", Campos, [](P &p, Ls &, D &) { p.nbm = u"2202100"_s; },
         u"Código NCM/SH deve ser preenchido com 8 caracteres!"_s, C::Ncm, -1, true},
        {"CEST of 5 characters", Campos, [](P &p, Ls &, D &) { p.cest = u"03001"_s; },
         u"Código CEST deve ser preenchido com 7 caracteres!"_s, C::Cest},
        {"CEST empty is allowed", Campos, [](P &p, Ls &, D &) { p.cest.clear(); }, {}},
        {"detailed model without lines", Campos, [](P &, Ls &ls, D &) { ls.clear(); },
         u"O tipo de informação fiscal é detalhado.\rInforme ao menos uma linha de tributação"
         " para o produto."_s,
         C::PaginaDetalhado},
        {"summary model without lines",
         Campos,
         [](P &p, Ls &ls, D &) {
             p.tipoInfFisc = u"0"_s;
             ls.clear();
         },
         {}},

        // Product rules.
        {"valid product and line", Trib, [](P &, Ls &, D &) {}, {}},
        {"NCM not in the tax table", Trib, [](P &p, Ls &, D &) { p.nbm = u"99999999"_s; },
         u"NCM inválido!"_s, C::Ncm},
        {"NCM 00000000 skips the table", Trib, [](P &p, Ls &, D &) { p.nbm = u"00000000"_s; }, {}},
        {"inventory account required", Trib,
         [](P &, Ls &, D &db) { db.exec(u"UPDATE TDIVISAO SET CRT = 3"_s); },
         u"É necessário informar conta contábil de inventário para o tipo do item informado!"_s,
         C::ContaInventario},
        {"inventory account refused for item type 07", Trib,
         [](P &p, Ls &, D &db) {
             db.exec(u"UPDATE TDIVISAO SET CRT = 3"_s);
             p.tipoItem = u"07"_s;
             p.codCtContInventario = u"1.1.03"_s;
         },
         u"Não é possível informar conta contábil de inventário para o tipo do item informado!"_s,
         C::ContaInventario},
        {"inventory account not checked with the parameter off",
         Trib,
         [](P &, Ls &, D &db) {
             db.exec(u"UPDATE TDIVISAO SET CRT = 3"_s);
             db.exec(u"UPDATE CE_PARAMETRO SET VALIDA_CONTA_CONTABIL_PRODUTO = 'N'"_s);
         },
         {}},
        {"summary: exempt code with an ICMS rate", Trib,
         [](P &p, Ls &, D &) {
             p.tipoInfFisc = u"0"_s;
             p.codFiscal = 6;
         },
         u"Tipo resumido\rCST ICMS não condiz com a alíquota ICMS!"_s, C::AliquotaIcmsResumido},
        {"summary: code 20 without base reduction", Trib,
         [](P &p, Ls &, D &) {
             p.tipoInfFisc = u"0"_s;
             p.codFiscal = 3;
         },
         u"Tipo resumido\rCST ICMS não condiz com a redução da base de cálculo ICMS!"_s,
         C::AliquotaIcmsResumido},
        {"summary: no fiscal text reads code 00", Trib,
         [](P &p, Ls &, D &) {
             p.tipoInfFisc = u"0"_s;
             p.codFiscal.reset();
             p.icms = 0;
         },
         u"Tipo resumido\rCST ICMS não condiz com a alíquota ICMS!"_s, C::AliquotaIcmsResumido},
        {"summary: lines are not checked",
         Trib,
         [](P &p, Ls &ls, D &) {
             p.tipoInfFisc = u"0"_s;
             ls[0].cfop = u"9999"_s;
         },
         {}},
        {"product PIS code unknown", Trib,
         [](P &p, Ls &, D &) { p.cstPis = p.cstCofins = u"AA"_s; }, u"CST PIS inválida!"_s,
         C::CstPis},
        {"product PIS zero-rate code with a rate", Trib,
         [](P &p, Ls &, D &) { p.cstPis = p.cstCofins = u"06"_s; },
         u"CST PIS não condiz com a alíquota PIS!"_s, C::CstPis},
        {"product COFINS code unknown", Trib, [](P &p, Ls &, D &) { p.cstCofins = u"ZZ"_s; },
         u"CST COFINS inválida!"_s, C::CstCofins},
        {"product COFINS taxed code without rate", Trib, [](P &p, Ls &, D &) { p.aliqCofins = 0; },
         u"CST COFINS não condiz com a alíquota COFINS!"_s, C::CstCofins},
        {"product IPI code empty", Trib, [](P &p, Ls &, D &) { p.cstIpi.clear(); },
         u"CST do IPI deve ser preenchida!"_s, C::CstIpi},
        {"product IPI code unknown", Trib, [](P &p, Ls &, D &) { p.cstIpi = u"77"_s; },
         u"CST IPI inválida!"_s, C::CstIpi},
        {"product IPI rate empty", Trib, [](P &p, Ls &, D &) { p.cstIpi = u"50"_s; },
         u"Alíquota do IPI deve ser preenchida!"_s, C::AliquotaIpi},
        {"product IPI taxed code with rate 0", Trib,
         [](P &p, Ls &, D &) {
             p.cstIpi = u"50"_s;
             p.ipi = 0;
         },
         u"CST IPI não condiz com a alíquota IPI!"_s, C::AliquotaIpi},

    };
}

// The fiscal lines: CFOP, state and the ICMS rules.
QList<Caso> casosLinhasIcms()
{
    return {
        // Lines: CFOP, state, ICMS rate.
        {"line CFOP not a treatment of the company", Trib,
         [](P &, Ls &ls, D &) { ls[0].cfop = u"5949"_s; }, u"CFOP: 5949 UF: SP\rCFOP inválido!"_s,
         C::LinhaFiscal, 0},
        {"line state unknown", Trib, [](P &, Ls &ls, D &) { ls[0].uf = u"XX"_s; },
         u"CFOP: 5102 UF: XX\rUF inválida!"_s, C::LinhaFiscal, 0},
        {"line ICMS rate not given", Trib, [](P &, Ls &ls, D &) { ls[0].aliqIcms.reset(); },
         naLinha(u"A alíquota ICMS deve ser informada"_s), C::LinhaFiscal, 0},
        {"second line fails with its own label", Trib,
         [](P &, Ls &ls, D &) {
             LinhaFiscal l = linhaValida();
             l.cfop = u"6102"_s;
             l.uf = u"RJ"_s;
             l.aliqIcms.reset();
             ls.append(l);
         },
         u"CFOP: 6102 UF: RJ\rA alíquota ICMS deve ser informada"_s, C::LinhaFiscal, 1},

        // Lines: ICMS code flags.
        {"exempt code with an ICMS rate", Trib, [](P &, Ls &ls, D &) { icms(ls, 6, 18); },
         naLinha(u"CST ICMS não condiz com a alíquota ICMS!"_s), C::LinhaFiscal, 0},
        {"code 20 without base reduction", Trib, [](P &, Ls &ls, D &) { icms(ls, 3, 18); },
         naLinha(u"CST ICMS não condiz com a redução da base de cálculo ICMS!"_s), C::LinhaFiscal,
         0},
        {"CSOSN 101 without ICMS rate", Trib, [](P &, Ls &ls, D &) { icms(ls, 8, 0); },
         naLinha(u"CST ICMS não condiz com a alíquota ICMS!"_s), C::LinhaFiscal, 0},
        {"entry CFOP with ST skips the rate rules",
         Trib,
         [](P &, Ls &ls, D &) {
             ls[0].cfop = u"1102"_s;
             pisCofins(ls, u"50"_s, 1.65);
             icms(ls, 2, 0, 40, 18);
         },
         {}},
        {"entry CFOP without ST keeps the rate rules", Trib,
         [](P &, Ls &ls, D &) {
             ls[0].cfop = u"1102"_s;
             pisCofins(ls, u"50"_s, 1.65);
             icms(ls, 1, 0);
         },
         u"CFOP: 1102 UF: SP\rCST ICMS não condiz com a alíquota ICMS!"_s, C::LinhaFiscal, 0},
        {"MVA and average burden together", Trib,
         [](P &, Ls &ls, D &) { icms(ls, 2, 18, 40, 18, 10); },
         naLinha(u" Não é permitido possuir alíquota MVA e percentual de Carga Média em uma mesma"
                 " operação!"_s),
         C::LinhaFiscal, 0},
        {"code 00 with an average burden only", Trib,
         [](P &, Ls &ls, D &) { icms(ls, 1, 18, 0, 0, 5); },
         naLinha(u" CST ICMS não condiz com a alíquota MVA / percentual de Carga Média!"_s),
         C::LinhaFiscal, 0},
        {"code 10 without MVA nor average burden", Trib,
         [](P &, Ls &ls, D &) { icms(ls, 2, 18, 0, 18); },
         naLinha(u" CST ICMS não condiz com a alíquota MVA / percentual de Carga Média!"_s),
         C::LinhaFiscal, 0},
        {"code 10 with an average burden instead of MVA",
         Trib,
         [](P &, Ls &ls, D &) { icms(ls, 2, 18, 0, 18, 10); },
         {}},
        {"code 10 without ST rate", Trib, [](P &, Ls &ls, D &) { icms(ls, 2, 18, 40, 0); },
         naLinha(u" CST ICMS não condiz com a alíquota ICMS ST!"_s), C::LinhaFiscal, 0},
        {"code 70 with every value",
         Trib,
         [](P &, Ls &ls, D &) {
             icms(ls, 14, 18, 40, 18);
             ls[0].redBcIcms = 33.33;
         },
         {}},

        // Lines: CEST.
        {"code 90 with ST and a short CEST", Trib,
         [](P &p, Ls &ls, D &) {
             p.cest.clear();
             icms(ls, 4, 0, 0, 18);
         },
         naLinha(u" CEST deve ser informado quando CST 90 e/ou 900 e possuir alíquota de ICMS"
                 " ST!"_s),
         C::LinhaFiscal, 0},
        {"CSOSN 900 skips the rate rules",
         Trib,
         [](P &p, Ls &ls, D &) {
             p.cest.clear();
             icms(ls, 5, 18, 40, 0, 10);
         },
         {}},
        {"code 60 without CEST", Trib,
         [](P &p, Ls &ls, D &) {
             p.cest.clear();
             icms(ls, 9, 0);
         },
         naLinha(u" CEST deve ser informado para as CSTs 10, 30, 60, 70, 201, 202, 203 e 500!"_s),
         C::LinhaFiscal, 0},
        {"CSOSN 202 without CEST", Trib,
         [](P &p, Ls &ls, D &) {
             p.cest.clear();
             icms(ls, 13, 0, 40, 18);
         },
         naLinha(u" CEST deve ser informado para as CSTs 10, 30, 60, 70, 201, 202, 203 e 500!"_s),
         C::LinhaFiscal, 0},

        // Lines: relieved ICMS.
        {"relief rate without motive", Trib,
         [](P &, Ls &ls, D &) {
             icms(ls, 6, 0);
             ls[0].aliqIcmsDesonerado = 5;
         },
         naLinha(u"Informada Alíquota de ICMS Desonerado mas não informado o Motivo da"
                 " Desoneração!"_s),
         C::LinhaFiscal, 0},
        {"relief motive without rate", Trib,
         [](P &, Ls &ls, D &) {
             icms(ls, 6, 0);
             ls[0].motivoDesoneracao = 9;
         },
         naLinha(u"Informado Motivo da Desoneração mas não informada a Alíquota de ICMS"
                 " Desonerado!"_s),
         C::LinhaFiscal, 0},
        {"relief on code 00", Trib,
         [](P &, Ls &ls, D &) {
             ls[0].aliqIcmsDesonerado = 5;
             ls[0].motivoDesoneracao = 9;
         },
         naLinha(u"Cálculo do ICMS Desonerado não permitido para CST de ICMS informada!"_s),
         C::LinhaFiscal, 0},
        {"relief motive 12 with code 30", Trib,
         [](P &, Ls &ls, D &) {
             icms(ls, 7, 0, 40, 18);
             ls[0].aliqIcmsDesonerado = 5;
             ls[0].motivoDesoneracao = 12;
         },
         naLinha(u"Motivo de Desoneração não compatível com a CST de ICMS informada!"_s),
         C::LinhaFiscal, 0},
        {"relief motive 90 with code 40",
         Trib,
         [](P &, Ls &ls, D &) {
             icms(ls, 6, 0);
             ls[0].aliqIcmsDesonerado = 5;
             ls[0].motivoDesoneracao = 90;
         },
         {}},

        // Lines: auxiliary CFOP of the fiscal text.
        {"auxiliary CFOP out of state", Trib, [](P &, Ls &ls, D &) { ls[0].codFiscal = 10; },
         naLinha(u"CFOP não condiz com o tipo de operação(dentro/fora do estado) do CFOP"
                 " auxiliar!"_s),
         C::LinhaFiscal, 0},
        {"auxiliary CFOP of entry", Trib, [](P &, Ls &ls, D &) { ls[0].codFiscal = 11; },
         kRotulo + u"CFOP não condiz com o tipo de operação(entrada/saída) do CFOP auxiliar!"_s,
         C::LinhaFiscal, 0},
        {"auxiliary CFOP differing in both reports the state first", Trib,
         [](P &, Ls &ls, D &) { ls[0].codFiscal = 12; },
         naLinha(u"CFOP não condiz com o tipo de operação(dentro/fora do estado) do CFOP"
                 " auxiliar!"_s),
         C::LinhaFiscal, 0},

    };
}

// The fiscal lines: deferral, pauta, PIS, COFINS and IPI.
QList<Caso> casosLinhasTributos()
{
    return {
        // Lines: deferral and pauta.
        {"deferral above 100", Trib, [](P &, Ls &ls, D &) { ls[0].percDiferIcms = 100.01; },
         naLinha(u"O percentual de diferimento não pode ultrapassar 100 por cento!"_s),
         C::LinhaFiscal, 0},
        {"ICMS pauta modality without value", Trib,
         [](P &, Ls &ls, D &) { ls[0].modBcIcms = u"1"_s; },
         u"Pauta ICMS:\rModalidade BC ICMS 1-Pauta informada sem Valor de Pauta!"_s, C::LinhaFiscal,
         0},
        {"ICMS pauta value without modality", Trib,
         [](P &, Ls &ls, D &) { ls[0].vlrPautaIcmsInterna = 2.5; },
         u"Pauta ICMS:\rValor de Pauta ICMS informado sem Modalidade BC ICMS 1-Pauta!"_s,
         C::LinhaFiscal, 0},
        {"ST pauta modality without value", Trib,
         [](P &, Ls &ls, D &) { ls[0].modBcIcmsSt = u"5"_s; },
         u"Pauta ICMS ST:\rModalidade BC ICMS ST 5-Pauta informada sem Valor de Pauta!"_s,
         C::LinhaFiscal, 0},
        {"ST pauta value without modality", Trib,
         [](P &, Ls &ls, D &) { ls[0].vlrPautaIcmsSt = 3; },
         u"Pauta ICMS ST:\rValor de Pauta ICMS ST informado sem Modalidade BC ICMS ST 5-Pauta!"_s,
         C::LinhaFiscal, 0},
        {"both pautas with their modalities",
         Trib,
         [](P &, Ls &ls, D &) {
             ls[0].modBcIcms = u"1"_s;
             ls[0].vlrPautaIcmsInterna = 2;
             ls[0].modBcIcmsSt = u"5"_s;
             ls[0].vlrPautaIcmsSt = 3;
         },
         {}},

        // Lines: PIS and COFINS.
        {"line PIS code unknown", Trib, [](P &, Ls &ls, D &) { pisCofins(ls, u"ZZ"_s, 1.65); },
         naLinha(u"CST PIS inválida!"_s), C::LinhaFiscal, 0},
        {"line COFINS code unknown", Trib, [](P &, Ls &ls, D &) { ls[0].cstCofins = u"ZZ"_s; },
         naLinha(u"CST COFINS inválida!"_s), C::LinhaFiscal, 0},
        {"line PIS and COFINS codes differ", Trib,
         [](P &, Ls &ls, D &) { ls[0].cstCofins = u"02"_s; },
         naLinha(u"A CST PIS e a CST COFINS não podem ser diferentes!"_s), C::LinhaFiscal, 0},
        {"line PIS rate without code", Trib,
         [](P &, Ls &ls, D &) {
             pisCofins(ls, QString(), std::nullopt);
             ls[0].aliqPis = 1.65;
         },
         naLinha(u"Produto com alíquota PIS mas sem CST PIS!"_s), C::LinhaFiscal, 0},
        {"line PIS code without rate", Trib, [](P &, Ls &ls, D &) { ls[0].aliqPis.reset(); },
         naLinha(u"Produto com CST PIS mas sem alíquota PIS!"_s), C::LinhaFiscal, 0},
        {"line PIS taxed code with rate 0", Trib, [](P &, Ls &ls, D &) { ls[0].aliqPis = 0; },
         naLinha(u"CST PIS não condiz com a alíquota PIS!"_s), C::LinhaFiscal, 0},
        {"line PIS entry code on an exit CFOP", Trib,
         [](P &, Ls &ls, D &) { pisCofins(ls, u"50"_s, 1.65); },
         naLinha(u"CST PIS não condiz com o tipo de operação(entrada/saída) do CFOP"
                 " relacionado!"_s),
         C::LinhaFiscal, 0},
        {"line PIS code 99 serves both directions",
         Trib,
         [](P &, Ls &ls, D &) { pisCofins(ls, u"99"_s, 0); },
         {}},
        {"line COFINS rate without code", Trib,
         [](P &, Ls &ls, D &) {
             pisCofins(ls, QString(), std::nullopt);
             ls[0].aliqCofins = 7.6;
         },
         naLinha(u"Produto com alíquota COFINS mas sem CST COFINS!"_s), C::LinhaFiscal, 0},
        {"line COFINS code without rate", Trib, [](P &, Ls &ls, D &) { ls[0].aliqCofins.reset(); },
         naLinha(u"Produto com CST COFINS mas sem alíquota COFINS!"_s), C::LinhaFiscal, 0},
        {"line COFINS taxed code with rate 0", Trib, [](P &, Ls &ls, D &) { ls[0].aliqCofins = 0; },
         naLinha(u"CST COFINS não condiz com a alíquota COFINS!"_s), C::LinhaFiscal, 0},

        // Lines: IPI (the grid gets the focus).
        {"line IPI code unknown", Trib, [](P &, Ls &ls, D &) { ls[0].cstIpi = u"77"_s; },
         naLinha(u"CST IPI inválida!"_s), C::GradeLinhaFiscal, 0},
        {"line IPI rate without code", Trib, [](P &, Ls &ls, D &) { ls[0].aliqIpi = 5; },
         naLinha(u"Alíquota IPI ou IPI por pauta informada, mas sem informação de CST IPI!"_s),
         C::GradeLinhaFiscal, 0},
        {"line IPI code without rate nor pauta", Trib,
         [](P &, Ls &ls, D &) { ls[0].cstIpi = u"50"_s; },
         naLinha(u"CST IPI informada, mas sem informação de alíquota IPI ou IPI por pauta!"_s),
         C::GradeLinhaFiscal, 0},
        {"line IPI rate and pauta together", Trib,
         [](P &, Ls &ls, D &) {
             ls[0].cstIpi = u"50"_s;
             ls[0].aliqIpi = 5;
             ls[0].vlrPautaIpi = 1;
         },
         naLinha(u"Alíquota IPI e pauta IPI não podem ser informadas na mesma operação!"_s),
         C::GradeLinhaFiscal, 0},
        {"line IPI pauta with taxable factor 0", Trib,
         [](P &, Ls &ls, D &) {
             ls[0].cstIpi = u"50"_s;
             ls[0].vlrPautaIpi = 1.5;
             ls[0].fatorQtdTrib = 0;
         },
         naLinha(u"Informada o valor de IPI por pauta mas não há informação de unidade tributável"
                 " e/ou quantidade tributável!"_s),
         C::GradeLinhaFiscal, 0},
        {"line IPI pauta without taxable unit", Trib,
         [](P &, Ls &ls, D &) {
             ls[0].cstIpi = u"50"_s;
             ls[0].vlrPautaIpi = 1.5;
             ls[0].unidTrib = u" "_s;
         },
         naLinha(u"Informada o valor de IPI por pauta mas não há informação de unidade tributável"
                 " e/ou quantidade tributável!"_s),
         C::GradeLinhaFiscal, 0},
        {"line IPI taxed code with rate 0", Trib,
         [](P &, Ls &ls, D &) {
             ls[0].cstIpi = u"50"_s;
             ls[0].aliqIpi = 0;
         },
         naLinha(u"CST IPI não condiz com a alíquota IPI!"_s), C::GradeLinhaFiscal, 0},
        {"line IPI entry code on an exit CFOP", Trib,
         [](P &, Ls &ls, D &) {
             ls[0].cstIpi = u"00"_s;
             ls[0].aliqIpi = 5;
         },
         naLinha(u"CST IPI não condiz com o tipo de operação(entrada/saída) do CFOP"
                 " relacionado!"_s),
         C::GradeLinhaFiscal, 0},
        {"line IPI exit code with rate",
         Trib,
         [](P &, Ls &ls, D &) {
             ls[0].cstIpi = u"50"_s;
             ls[0].aliqIpi = 5;
         },
         {}},
    };
}

const QList<Caso> &casos()
{
    static const QList<Caso> table = casosProduto() + casosLinhasIcms() + casosLinhasTributos();
    return table;
}

TEST(ProductTaxValidation, TableOfCases)
{
    Fixture f;
    for (const Caso &caso : casos()) {
        SCOPED_TRACE(caso.nome);
        db::Transaction tx(f.db); // undone after the case
        ProdutoFiscal produto = produtoValido();
        QList<LinhaFiscal> linhas{linhaValida()};
        caso.prepara(produto, linhas, f.db);

        // Each check returns its failure and shows nothing itself.
        tarvo::testing::ScriptedMessages boxes;
        const std::optional<FalhaFiscal> falha =
            caso.verificacao == Campos ? verificaCamposFiscaisProduto(produto, linhas)
                                       : verificaTributacaoProduto(f.db, 1, produto, linhas);
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();

        if (caso.mensagem.isEmpty()) {
            EXPECT_FALSE(falha.has_value()) << falha->mensagem.toStdString();
            continue;
        }
        ASSERT_TRUE(falha.has_value());
        EXPECT_EQ(falha->mensagem, caso.mensagem);
        EXPECT_EQ(falha->campo, caso.campo);
        EXPECT_EQ(falha->linha, caso.linha);
        EXPECT_EQ(falha->destacaObrigatorios, caso.destaca);
    }
}

// The save's two checks show the failure they return (kind "I"), before any transaction.
TEST(ProductTaxValidation, TheSaveChecksShowTheFailureTheyReturn)
{
    Fixture f;
    tarvo::testing::ScriptedMessages boxes;
    ProdutoFiscal semOrigem = produtoValido();
    semOrigem.origMerc = u" "_s;
    FalhaFiscal falha;
    EXPECT_FALSE(ValidaCamposFiscaisProduto(semOrigem, {linhaValida()}, &falha));
    EXPECT_EQ(falha.mensagem, u"Origem da Mercadoria deve ser preenchida!"_s);
    EXPECT_EQ(falha.campo, CampoFiscal::OrigemMercadoria);
    EXPECT_EQ(boxes.texts(), QStringList{falha.mensagem});
    EXPECT_EQ(boxes.last().icon, MessageIcon::Information);

    boxes.clear();
    ProdutoFiscal outroNcm = produtoValido();
    outroNcm.nbm = u"99999999"_s;
    EXPECT_FALSE(ValidaTributacaoProduto(f.db, 1, outroNcm, {linhaValida()}, &falha));
    EXPECT_EQ(falha.mensagem, u"NCM inválido!"_s);
    EXPECT_EQ(falha.campo, CampoFiscal::Ncm);
    EXPECT_EQ(boxes.texts(), QStringList{falha.mensagem});
    EXPECT_EQ(boxes.last().icon, MessageIcon::Information);

    boxes.clear();
    ProdutoFiscal valido = produtoValido();
    EXPECT_TRUE(ValidaCamposFiscaisProduto(valido, {linhaValida()}, &falha));
    EXPECT_TRUE(ValidaTributacaoProduto(f.db, 1, valido, {linhaValida()}, &falha));
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

TEST(ProductTaxValidation, EmptyIcmsAndReductionBecomeZero)
{
    ProdutoFiscal produto = produtoValido();
    produto.icms.reset();
    produto.baseIcms.reset();
    produto.origMerc.clear(); // a failing check still sets them
    tarvo::testing::ScriptedMessages boxes;
    EXPECT_TRUE(verificaCamposFiscaisProduto(produto, {linhaValida()}).has_value());
    EXPECT_EQ(produto.icms, 0.0);
    EXPECT_EQ(produto.baseIcms, 0.0);
    EXPECT_TRUE(boxes.texts().isEmpty()); // the verifica calls show nothing
}

TEST(ProductTaxValidation, SingleRulesAndParameter)
{
    Fixture f;
    tarvo::testing::ScriptedMessages boxes;
    EXPECT_TRUE(ValidaNCM(f.db, 1, u"22021000"_s));
    EXPECT_FALSE(ValidaNCM(f.db, 1, u"99999999"_s)); // another company's NCM
    EXPECT_EQ(boxes.texts(), QStringList{u"NCM inválido!"_s});

    EXPECT_TRUE(CSTExiste(f.db, u"IPI"_s, u"99"_s));
    EXPECT_FALSE(CSTExiste(f.db, u"IPI"_s, u"06"_s));
    EXPECT_TRUE(CSTCondizComAliquota(f.db, u"PIS/COFINS"_s, u"AA"_s, 5)); // no row passes
    EXPECT_FALSE(CSTCondizComAliquota(f.db, u"PIS/COFINS"_s, u"07"_s, 5));
    EXPECT_TRUE(CSTCondizComCFOP(f.db, 1, u"PIS/COFINS"_s, u"1102 "_s, u"50"_s));
    EXPECT_FALSE(CSTCondizComCFOP(f.db, 2, u"PIS/COFINS"_s, u"1102"_s, u"50"_s));

    const LinhaFiscal linha = linhaValida();
    EXPECT_EQ(rotuloLinhaFiscal(linha), u"CFOP: 5102 UF: SP"_s);
    const ProdutoFiscal produto = produtoValido();
    const ContextoFiscal outra{f.db, 2, produto, &linha};
    boxes.clear();
    EXPECT_FALSE(ValidaCFOPLinhaFiscal(outra, u"5102"_s)); // a treatment of company 1 only
    EXPECT_EQ(boxes.texts(), QStringList{u"CFOP: 5102 UF: SP\rCFOP inválido!"_s});

    EXPECT_TRUE(consistenciaFiscalImpedeGravacao(f.db, 1));
    EXPECT_FALSE(consistenciaFiscalImpedeGravacao(f.db, 2));
    EXPECT_FALSE(consistenciaFiscalImpedeGravacao(f.db, 3));
}

TEST(ProductTaxValidation, SeedAddsMissingCodesOnly)
{
    Fixture f; // seeded once already
    f.db.exec(u"UPDATE NF_CST_ICMS SET pRedBC = 'N' WHERE CST = '51'"_s);
    f.db.exec(u"DELETE FROM NF_CSOSN WHERE CST = '500'"_s);
    seedTabelasTributarias(f.db);
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM NF_CST_ICMS"_s).toInt(), 11);
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM NF_CSOSN"_s).toInt(), 10);
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM T_ESTADOS"_s).toInt(), 27);
    EXPECT_EQ(f.db.scalar(u"SELECT pRedBC FROM NF_CST_ICMS WHERE CST = '51'"_s).toString(), u"N"_s);
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM NF_CST_PIS_COFINS_IPI WHERE CST = '99'"_s).toInt(),
              3); // PIS/COFINS in both directions, IPI on exits
    EXPECT_EQ(f.db.scalar(u"SELECT TRIBUTADA FROM NF_CST_PIS_COFINS_IPI"
                          " WHERE IMPOSTO = 'IPI' AND CST = '50'"_s)
                  .toString(),
              u"S"_s);
}

TEST(ProductTaxValidation, SeedGivesEveryStateItsIbgeCode)
{
    Fixture f; // seeded once already
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM T_ESTADOS WHERE COD_IBGE IS NULL"_s).toInt(), 0);
    // A state seeded before the codes gets its code; one already set is left as it is.
    f.db.exec(u"UPDATE T_ESTADOS SET COD_IBGE = NULL WHERE SIGLA = 'SP'"_s);
    f.db.exec(u"UPDATE T_ESTADOS SET COD_IBGE = 99 WHERE SIGLA = 'AC'"_s);
    seedTabelasTributarias(f.db);
    const std::pair<const char16_t *, int> codigos[] = {{u"SP", 35}, {u"MG", 31}, {u"DF", 53},
                                                        {u"RS", 43}, {u"TO", 17}, {u"AC", 99}};
    for (const auto &c : codigos)
        EXPECT_EQ(f.db.scalar(u"SELECT COD_IBGE FROM T_ESTADOS WHERE SIGLA = ?"_s,
                              {QString::fromUtf16(c.first)})
                      .toInt(),
                  c.second)
            << QString::fromUtf16(c.first).toStdString();
}

TEST(ProductTaxValidation, ReadsDatasets)
{
    Fixture f;
    f.db.exec(u"INSERT INTO CE_PRODUTOS_TRIB (COD_EMP, COD_PROD, CFOP, UF, ALIQ_ICMS, COD_FISCAL)"
              " VALUES (1, 7, '5102', 'SP', 18, 1), (1, 7, '6102', 'RJ', 12, 1)"_s);
    db::Dataset linhas(f.db);
    linhas.setSql(u"SELECT * FROM CE_PRODUTOS_TRIB WHERE COD_EMP = 1 AND COD_PROD = 7"
                  " ORDER BY CFOP"_s);
    linhas.Open();
    linhas.Last();
    const QList<LinhaFiscal> lidas = linhasFiscaisDoDataset(linhas);
    ASSERT_EQ(lidas.size(), 2);
    EXPECT_EQ(lidas[1].cfop.trimmed(), u"6102"_s);
    EXPECT_EQ(lidas[1].uf, u"RJ"_s);
    EXPECT_EQ(lidas[1].aliqIcms, 12.0);
    EXPECT_EQ(lidas[0].codFiscal, 1);
    EXPECT_FALSE(lidas[0].redBcIcms.has_value());
    EXPECT_EQ(linhas.RecNo(), 2); // the current line is kept
    EXPECT_EQ(rotuloLinhaFiscal(lidas[0]), u"CFOP: 5102 UF: SP"_s);

    db::Dataset produto(f.db);
    produto.setSql(u"SELECT '1' AS TIPO_INF_FISC, '22021000' AS NBM, 12 AS COD_FISCAL,"
                   " 1.65 AS ALIQ_PIS, CAST(NULL AS VARCHAR(2)) AS CST_IPI FROM CE_FISCAL"
                   " WHERE COD_FISCAL = 1"_s);
    produto.Open();
    const ProdutoFiscal lido = produtoFiscalDoRegistro(produto);
    EXPECT_EQ(lido.tipoInfFisc, u"1"_s);
    EXPECT_EQ(lido.nbm, u"22021000"_s);
    EXPECT_EQ(lido.codFiscal, 12);
    EXPECT_EQ(lido.aliqPis, 1.65);
    EXPECT_TRUE(lido.cstIpi.isEmpty());
    EXPECT_FALSE(lido.icms.has_value()); // a column the dataset lacks
}

} // namespace
