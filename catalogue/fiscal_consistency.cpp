/*
 * Produces two reports on a company's products: the tax findings the product save would raise, and
 * the bar codes that are not valid GTINs. Both select products through openProducts with the same
 * filters and return a RowSet whose columns come from the lists at the end. The tax report reads
 * each product with its fiscal lines, neutralises some of the groups left out, runs the validation
 * rules, assigns each finding to a tax group and writes one wide row per finding. The other public
 * functions turn the window's filter into arguments and codes into display texts.
 */
#include "catalogue/fiscal_consistency.h"

#include "catalogue/product_tax_validation.h"
#include "framework/core/errors.h"
#include "framework/core/validators.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"

#include <QHash>
#include <QSqlQuery>

#include <cmath>
#include <optional>

namespace tarvo::catalogue {

namespace {


QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

// The arguments count the other way round from the check boxes: a ticked box is sent as 0, which
// checks reads as a validation to make.
int flag(bool ticked)
{
    return ticked ? 0 : 1;
}

// A validation is made when its flag is 0.
bool checks(int flag)
{
    return flag == 0;
}

// Both reports go through this before they query products, so an absent company ends in an
// exception and not in an empty result.
int requiredCompany(const std::optional<int> &company)
{
    if (!company)
        throw Error(QStringLiteral("Informe a empresa."));
    return *company;
}

// An absent value stays a null cell, distinct from 0. Otherwise the value is scaled, rounded and
// scaled back: 7.125 with 2 places becomes 712.5, then 713, then 7.13, since std::round takes
// halves away from zero.
QVariant decimal(const std::optional<double> &value, int places)
{
    if (!value)
        return {};
    const double factor = std::pow(10.0, places);
    return std::round(*value * factor) / factor;
}

// Only a null string becomes a null cell; an empty but non-null one stays an empty text. This
// pairs with text, which returns a null string for a NULL column.
QVariant textOrNull(const QString &text)
{
    return text.isNull() ? QVariant() : QVariant(text.trimmed());
}

// The products of the filter, in code order. The clauses are fixed fragments; every value is
// bound.
void openProducts(db::Dataset &products, int company, int situacao, int classe,
                  const QString &ncmFilter)
{
    // The LEFT JOIN keeps products whose stock sector has no row; their DESC_SETEST is then NULL.
    QString sql = QStringLiteral("SELECT P.*, S.DESCRICAO AS DESC_SETEST FROM CE_PRODUTOS P"
                                 " LEFT JOIN CE_SETORESTOQUE S"
                                 " ON (S.COD_EMP = P.COD_EMP AND S.COD_SET = P.COD_SET)"
                                 " WHERE P.COD_EMP = :PCOD_EMP");
    // 0 keeps the products with INC_ICM 'S', 1 those with 'N', and any other value adds no filter.
    switch (situacao) {
    case 0:
        sql += QStringLiteral(" AND P.INC_ICM = 'S'");
        break;
    case 1:
        sql += QStringLiteral(" AND P.INC_ICM = 'N'");
        break;
    default:
        break;
    }
    if (classe != 0)
        sql += QStringLiteral(" AND P.CLASSE = :PCLASSE");
    const QString ncm = ncmFilter.trimmed();
    if (!ncm.isEmpty())
        sql += QStringLiteral(" AND TRIM(P.NBM) = :PNCM");
    products.setSql(sql + QStringLiteral(" ORDER BY P.COD_PROD"));
    products.ParamByName(QStringLiteral("PCOD_EMP")).SetValue(company);
    // Each optional parameter is bound under the same condition that added its clause, so it is
    // set only when the SQL names it. The two tests must change together.
    if (classe != 0)
        products.ParamByName(QStringLiteral("PCLASSE")).SetValue(classe);
    if (!ncm.isEmpty())
        products.ParamByName(QStringLiteral("PNCM")).SetValue(ncm);
    products.Open();
}

// A column the dataset does not have is treated like a NULL one and gives a null string, so
// reading it does not fail.
QString text(const db::Dataset &d, const char *name)
{
    const db::Field *f = d.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

// --- PRC_ERP_CONSISTENCIA_TRIB

struct Grupo {
    QString nome;
    // Second sort key of the tax report, after the product code.
    int ordem;
    const char *critica; // its criticism column
};

// Each group exists once, as a local static, and the report compares groups by address, so a copy
// of a Grupo would match none of them. The critica name must also stand in
// colunasConsistenciaTrib, where its cell is looked up.
const Grupo &grupoIcms()
{
    static const Grupo g{impostoIcms(), 1, "CRITICA_ICMS"};
    return g;
}
const Grupo &grupoIpi()
{
    static const Grupo g{impostoIpi(), 2, "CRITICA_IPI"};
    return g;
}
const Grupo &grupoPisCofins()
{
    static const Grupo g{impostoPisCofins(), 3, "CRITICA_PIS_COFINS"};
    return g;
}
const Grupo &grupoNcm()
{
    static const Grupo g{impostoNcm(), 4, "CRITICA_NCM"};
    return g;
}
const Grupo &grupoInventario()
{
    static const Grupo g{impostoInventario(), 5, "CRITICA_INVENTARIO"};
    return g;
}

// The tax a failure concerns, by the field the window would focus and, for a fiscal line, by
// the wording of its PIS and COFINS rules.
const Grupo &grupoDaFalha(const FalhaFiscal &falha)
{
    switch (falha.campo) {
    case CampoFiscal::AliquotaPis:
    case CampoFiscal::CstPis:
    case CampoFiscal::AliquotaCofins:
    case CampoFiscal::CstCofins:
        return grupoPisCofins();
    case CampoFiscal::AliquotaIpi:
    case CampoFiscal::CstIpi:
    case CampoFiscal::EnquadramentoIpi:
    case CampoFiscal::GradeLinhaFiscal:
        return grupoIpi();
    case CampoFiscal::Ncm:
        return grupoNcm();
    case CampoFiscal::ContaInventario:
        return grupoInventario();
    // This field can concern more than one tax, so the message decides: one that contains PIS or
    // COFINS goes to that group, any other to ICMS. Rewording those messages can therefore move a
    // finding to another group.
    case CampoFiscal::LinhaFiscal:
        if (falha.mensagem.contains(QLatin1String("PIS")) ||
            falha.mensagem.contains(QLatin1String("COFINS")))
            return grupoPisCofins();
        return grupoIcms();
    // Fields without a case count as ICMS, so a new field of another tax needs its own case above.
    default:
        return grupoIcms();
    }
}

struct TextoFiscal {
    QString descricao;
    QString tribIcms;
    QString cfopAux;
};

// Fiscal texts are read by code on demand and kept for one run of the report, so products and
// lines that share a code cost a single query.
class TextosFiscais {
public:
    explicit TextosFiscais(db::Database &db) : db_(db) {}

    // No code gives nullptr. A code that CE_FISCAL does not have is cached as an empty entry, so
    // it is not queried again and yields a valid pointer to empty texts. The pointer leads into
    // the hash, so it has to be used before the next find, whose insertion may move the entries.
    const TextoFiscal *find(const std::optional<int> &code)
    {
        if (!code)
            return nullptr;
        auto found = cache_.constFind(*code);
        if (found == cache_.constEnd()) {
            TextoFiscal t;
            QSqlQuery q = db_.exec(QStringLiteral("SELECT DESCRICAO, TRIB_ICMS, CFOP_AUX"
                                                  " FROM CE_FISCAL WHERE COD_FISCAL = ?"),
                                   {*code});
            if (q.next()) {
                t.descricao = q.value(0).toString().trimmed();
                t.tribIcms = q.value(1).toString().trimmed();
                t.cfopAux = q.value(2).toString().trimmed();
            }
            found = cache_.insert(*code, t);
        }
        return &*found;
    }

private:
    db::Database &db_;
    QHash<int, TextoFiscal> cache_;
};

struct Falhas {
    // What the save would check, with the groups the caller skips made to pass where that can
    // be done without touching the others' values, so that their later rules still run.
    ProdutoFiscal produto;
    // Keeps the count and order of the caller's lines, because a finding's index is later applied
    // to the originals.
    QList<LinhaFiscal> linhas;
};

// Works on copies, so the report can still show the stored values. NCM, inventory and IPI are
// overwritten when skipped; ICMS and PIS/COFINS are left as they are, and their findings are
// dropped afterwards by reportado.
Falhas paraVerificar(const ProdutoFiscal &produto, const QList<LinhaFiscal> &linhas, bool ncm,
                     bool inventario, bool ipi)
{
    Falhas f{produto, linhas};
    if (!ncm)
        f.produto.nbm = QStringLiteral("00000000"); // the code the NCM rules leave alone
    if (!inventario) {
        f.produto.tipoItem = QStringLiteral("00");
        f.produto.codCtContInventario = QStringLiteral("-");
    }
    // IPI is cleared on the product and on each line, since both levels carry their own IPI code
    // and rate.
    if (!ipi) {
        f.produto.cstIpi = QStringLiteral("XX"); // IPI not defined
        f.produto.ipi.reset();
        f.produto.codEnquadIpi.clear();
        for (LinhaFiscal &l : f.linhas) {
            l.cstIpi.clear();
            l.aliqIpi.reset();
            l.vlrPautaIpi.reset();
        }
    }
    return f;
}

// @PTIPO 1: what the routine checks, one row per tax group, instead of the findings.
db::RowSet listaVerificacoes()
{
    db::RowSet rows;
    // This layout differs from that of the findings: one CRITICA column stands in place of one per
    // group.
    rows.columns = {QStringLiteral("IMPOSTO"), QStringLiteral("CRITICA")};
    for (const QString &imposto :
         {impostoIcms(), impostoIpi(), impostoPisCofins(), impostoNcm(), impostoInventario()})
        rows.rows.append({imposto, QString::fromUtf8("Situação tributária, alíquotas e textos de ") +
                                       imposto + QString::fromUtf8(" de cada produto e de suas"
                                                                   " linhas fiscais")});
    return rows;
}

} // namespace

db::RowSet PRC_ERP_CONSISTENCIA_TRIB(db::Database &db, const PRC_ERP_CONSISTENCIA_TRIB_Args &args)
{
    // Answered before the company is required, so the list of checks needs neither a company nor a
    // query.
    if (args.PTIPO == 1)
        return listaVerificacoes();
    const int company = requiredCompany(args.PCOD_EMP);
    const bool icms = checks(args.PICMS);
    const bool pisCofins = checks(args.PPISCOFINS);
    const bool ipi = checks(args.PIPI);
    const bool ncm = checks(args.PNCMIBPTAX);
    const bool inventario = checks(args.PINVENTARIO);
    // Maps a group to its flag by address. The last return stands for the inventory group, so a
    // further group needs its own test before it.
    const auto reportado = [&](const Grupo &g) {
        if (&g == &grupoIcms())
            return icms;
        if (&g == &grupoIpi())
            return ipi;
        if (&g == &grupoPisCofins())
            return pisCofins;
        if (&g == &grupoNcm())
            return ncm;
        return inventario;
    };

    db::Dataset products(db);
    openProducts(products, company, args.PSITUACAO, args.PCLASSE, args.PNCM);
    db::Dataset lines(db);
    // One dataset serves all products and is reopened with new parameters. Ordering by CFOP and UF
    // sets the position by which a finding refers to its line.
    lines.setSql(QStringLiteral("SELECT * FROM CE_PRODUTOS_TRIB WHERE COD_EMP = :PCOD_EMP"
                                " AND COD_PROD = :PCOD_PROD ORDER BY CFOP, UF"));
    TextosFiscais textos(db);

    db::RowSet rows;
    rows.columns = colunasConsistenciaTrib();
    // Finds a cell's position by column name. An unknown name gives -1, which is no valid index
    // into a row, so each name passed to set below must be in colunasConsistenciaTrib.
    const auto col = [&rows](const char *name) {
        return rows.columns.indexOf(QLatin1String(name));
    };

    for (products.First(); !products.Eof(); products.Next()) {
        const ProdutoFiscal produto = produtoFiscalDoRegistro(products);
        const int code = products.FieldByName(QStringLiteral("COD_PROD")).AsInteger();
        QList<LinhaFiscal> linhas;
        // Fiscal lines are read only when tipoInfFisc is "1"; for other products the list stays
        // empty and just the product is checked.
        if (produto.tipoInfFisc.trimmed() == QLatin1String("1")) {
            lines.Close();
            lines.ParamByName(QStringLiteral("PCOD_EMP")).SetValue(company);
            lines.ParamByName(QStringLiteral("PCOD_PROD")).SetValue(code);
            lines.Open();
            linhas = linhasFiscaisDoDataset(lines);
        }

        // The save's order: the required fields, then the product's own rules, then each line
        // (a line is only reached when the product passes, as in the save).
        Falhas v = paraVerificar(produto, linhas, ncm, inventario, ipi);
        QList<FalhaFiscal> falhas;
        // Each call returns at most one failure, so a product gives up to one for the required
        // fields, plus either one of its own or one per line. With three failing lines and a
        // product that passes its own rules, that makes up to four.
        if (std::optional<FalhaFiscal> f = verificaCamposFiscaisProduto(v.produto, v.linhas))
            falhas.append(*f);
        // The empty line list limits this call to the product itself; the lines are then passed
        // one at a time, so that a failure in one does not hide those in the next.
        std::optional<FalhaFiscal> doProduto =
            verificaTributacaoProduto(db, company, v.produto, {});
        if (doProduto)
            falhas.append(*doProduto);
        else
            for (int i = 0; i < v.linhas.size(); ++i)
                if (std::optional<FalhaFiscal> f =
                        verificaTributacaoProduto(db, company, v.produto, {v.linhas[i]})) {
                    // The line was checked alone, in a list of one, so the finding is given its
                    // position in the product's full list.
                    f->linha = i;
                    falhas.append(*f);
                }

        QList<QPair<const Grupo *, FalhaFiscal>> vistas;
        for (const FalhaFiscal &falha : falhas) {
            const Grupo &g = grupoDaFalha(falha);
            if (!reportado(g))
                continue;
            bool repetida = false;
            for (const auto &[grupo, anterior] : vistas)
                repetida = repetida || (grupo == &g && anterior.linha == falha.linha &&
                                        anterior.mensagem == falha.mensagem);
            if (repetida)
                continue;
            vistas.append({&g, falha});

            // Cells not set below stay null: the criticism columns of the other groups and, on a
            // product row, those that only a line fills, such as UF and CFOP.
            QVariantList row(rows.columns.size());
            const auto set = [&](const char *name, const QVariant &value) {
                row[col(name)] = value;
            };
            set("IMPOSTO", g.nome);
            set("ORDEM", g.ordem);
            set("COD_EMP", company);
            set("COD_PROD", code);
            set("DESCRICAO", textOrNull(text(products, "DESCRICAO")));
            set("NBM", textOrNull(produto.nbm));
            set("UNID", textOrNull(text(products, "UNID")));
            set("COD_BARRAS", textOrNull(text(products, "PROCODBAR")));
            set("TIPO_ITEM", textOrNull(produto.tipoItem));
            set("INVENTARIO", textOrNull(produto.codCtContInventario));
            set(g.critica, falha.mensagem);

            // A non-negative index marks a finding on a fiscal line. The values come from the
            // original linhas and not from the checked copy, so IPI data cleared for the check
            // still appears in the row.
            if (falha.linha >= 0) {
                const LinhaFiscal &l = linhas.at(falha.linha);
                const TextoFiscal *t = textos.find(l.codFiscal);
                set("TIPO", QStringLiteral("Linha Fiscal"));
                set("UF", textOrNull(l.uf));
                set("CFOP", textOrNull(l.cfop));
                set("CST_PIS", textOrNull(l.cstPis));
                set("CST_COFINS", textOrNull(l.cstCofins));
                set("CST_IPI", textOrNull(l.cstIpi));
                set("ALIQ_PIS", decimal(l.aliqPis, 2));
                set("ALIQ_COFINS", decimal(l.aliqCofins, 2));
                set("ALIQ_IPI", decimal(l.aliqIpi, 2));
                set("VR_PAUTA", decimal(l.vlrPautaIpi, 4));
                set("QTD_TRIB", decimal(l.fatorQtdTrib, 4));
                set("UNID_TRIB", textOrNull(l.unidTrib));
                set("COD_FISCAL", l.codFiscal ? QVariant(*l.codFiscal) : QVariant());
                set("DESCRICAO_FIS", t ? QVariant(t->descricao) : QVariant());
                set("CST_ICMS", t ? QVariant(t->tribIcms) : QVariant());
                set("ALIQ_ICMS", decimal(l.aliqIcms, 2));
                set("RED_BASE_ICMS", decimal(l.redBcIcms, 2));
                set("MVA", decimal(l.stPercMva, 4));
                set("ALIQ_ICMS_ST", decimal(l.stAliqIcmsInterna, 2));
                set("PERC_DIFERIMENTO", decimal(l.percDiferIcms, 2));
                set("CFOP_AUX", t ? QVariant(t->cfopAux) : QVariant());
                set("MOD_BC_ICMS", textOrNull(l.modBcIcms));
                set("MOD_BC_ICMS_ST", textOrNull(l.modBcIcmsSt));
                set("VLR_PAUTA_ICMS_INTERNA", decimal(l.vlrPautaIcmsInterna, 4));
                set("VLR_PAUTA_ICMS_ST", decimal(l.vlrPautaIcmsSt, 4));
            } else {
                // The product has its own fiscal text code, and its icms, ipi and baseIcms fill
                // the cells that a line fills from aliqIcms, aliqIpi and redBcIcms.
                const TextoFiscal *t = textos.find(produto.codFiscal);
                set("TIPO", QStringLiteral("Produto"));
                set("CST_PIS", textOrNull(produto.cstPis));
                set("CST_COFINS", textOrNull(produto.cstCofins));
                set("CST_IPI", textOrNull(produto.cstIpi));
                set("ALIQ_PIS", decimal(produto.aliqPis, 2));
                set("ALIQ_COFINS", decimal(produto.aliqCofins, 2));
                set("ALIQ_IPI", decimal(produto.ipi, 2));
                set("COD_FISCAL", produto.codFiscal ? QVariant(*produto.codFiscal) : QVariant());
                set("DESCRICAO_FIS", t ? QVariant(t->descricao) : QVariant());
                set("CST_ICMS", t ? QVariant(t->tribIcms) : QVariant());
                set("ALIQ_ICMS", decimal(produto.icms, 2));
                set("RED_BASE_ICMS", decimal(produto.baseIcms, 2));
                set("CFOP_AUX", t ? QVariant(t->cfopAux) : QVariant());
            }
            rows.rows.append(row);
        }
    }

    // By product, then by group in its order; a product's failures keep the save's order.
    std::stable_sort(
        rows.rows.begin(), rows.rows.end(),
        [p = col("COD_PROD"), o = col("ORDEM")](const QVariantList &a, const QVariantList &b) {
            // If product 10 has an NCM finding (4) followed by an ICMS one (1), the ICMS row comes
            // out first; two ICMS findings stay in the order they were made.
            if (a[p].toInt() != b[p].toInt())
                return a[p].toInt() < b[p].toInt();
            return a[o].toInt() < b[o].toInt();
        });
    return rows;
}

namespace {

// --- PRC_ERP_VALIDA_GTIN

// Why a bar code is not a valid GTIN; empty when it is one.
QString criticaGtin(const QString &code)
{
    // Characters are compared with '0' to '9' directly, so digits of other scripts are refused.
    // Testing this first means the later tests see plain digits only.
    for (const QChar c : code)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return u8("Código de barras com caracteres não numéricos!");
    const qsizetype n = code.size();
    // The length is settled before ValidaGTIN is asked, so each cause gets its own message: 7
    // digits report the length, 13 digits with a wrong last one report the check digit.
    if (n != 8 && n != 12 && n != 13 && n != 14)
        return u8("Código de barras com quantidade de dígitos inválida (8, 12, 13 ou 14)!");
    if (!ValidaGTIN(code))
        return u8("Dígito verificador do código de barras inválido!");
    return {};
}

} // namespace

// Gives one row per failing bar code, not per product: valid codes add nothing, and a product
// without codes does not appear. The product's main code is examined first, then its auxiliary
// ones.
db::RowSet PRC_ERP_VALIDA_GTIN(db::Database &db, const PRC_ERP_VALIDA_GTIN_Args &args)
{
    const int company = requiredCompany(args.PCOD_EMP);
    db::Dataset products(db);
    openProducts(products, company, args.PSITUACAO, args.PCLASSE, args.PNCM);

    db::RowSet rows;
    rows.columns = colunasValidaGtin();
    struct Linha {
        // The sort keys are kept beside the finished cells, so the ordering does not have to read
        // them back out of a row.
        QString setor;
        int produto;
        QVariantList valores;
    };
    std::vector<Linha> linhas;
    // Prepared once and executed again for each product; the finish call in the loop releases one
    // product's result before the next execution.
    QSqlQuery auxiliares = db.prepare(
        QStringLiteral("SELECT DISTINCT COD_BARRAS FROM CE_PRODUTOS_COD_BARRAS WHERE COD_EMP = ?"
                       " AND COD_PROD = ? ORDER BY COD_BARRAS"));
    for (products.First(); !products.Eof(); products.Next()) {
        const int code = products.FieldByName(QStringLiteral("COD_PROD")).AsInteger();
        QStringList codes;
        const QString ean = text(products, "PROCODBAR");
        if (!ean.isEmpty())
            codes.append(ean);
        db.execPrepared(auxiliares, {company, code});
        while (auxiliares.next()) {
            const QString aux = auxiliares.value(0).toString().trimmed();
            // DISTINCT compares the stored texts, so codes that differ only in outer blanks become
            // equal here, after trimming. A repeat of the main code is dropped as well.
            if (!aux.isEmpty() && !codes.contains(aux))
                codes.append(aux);
        }
        auxiliares.finish();
        const QString setor = text(products, "COD_SET");
        for (const QString &barras : codes) {
            const QString critica = criticaGtin(barras);
            if (critica.isEmpty())
                continue;
            // The cells are given by position and must follow colunasValidaGtin. OK is "N" in each
            // row because codes that pass were skipped just above.
            linhas.push_back(
                {setor,
                 code,
                 {code, textOrNull(text(products, "DESCRICAO")), barras, QStringLiteral("N"),
                  critica, textOrNull(text(products, "NBM")), textOrNull(text(products, "UNID")),
                  textOrNull(setor), textOrNull(text(products, "DESC_SETEST"))}});
        }
    }
    std::stable_sort(linhas.begin(), linhas.end(), [](const Linha &a, const Linha &b) {
        // Sectors compare as numbers, so 2 comes before 10, and an empty or non-numeric sector
        // counts as 0. The codes of one product keep the order in which they were gathered.
        const int sa = a.setor.toInt(), sb = b.setor.toInt();
        return sa != sb ? sa < sb : a.produto < b.produto;
    });
    for (Linha &l : linhas)
        rows.rows.append(std::move(l.valores));
    return rows;
}

// The tax names come from functions so that the IMPOSTO column of the findings and the list of
// checks carry the same text.
QString impostoIcms()
{
    return QStringLiteral("ICMS");
}

QString impostoIpi()
{
    return QStringLiteral("IPI");
}

QString impostoPisCofins()
{
    return QStringLiteral("PIS/COFINS");
}

QString impostoNcm()
{
    return QStringLiteral("NCM");
}

QString impostoInventario()
{
    return u8("Inventário");
}

// The designated initialisers must follow the order of the struct's members. PTIPO is not set and
// keeps its default, and an absent company passes through to be refused by the report itself.
PRC_ERP_CONSISTENCIA_TRIB_Args parametrosConsistenciaTrib(const FiltroConsistencia &f)
{
    return {.PCOD_EMP = f.company,
            .PSITUACAO = f.situacao,
            .PCLASSE = f.classe,
            .PNCM = f.ncm.trimmed(),
            .PICMS = flag(f.icms),
            .PPISCOFINS = flag(f.pisCofins),
            .PIPI = flag(f.ipi),
            .PNCMIBPTAX = flag(f.ncmIbptax),
            .PINVENTARIO = flag(f.inventario)};
}

// Carries the product filter only; the tax check boxes have no effect on the bar code report.
PRC_ERP_VALIDA_GTIN_Args parametrosValidaGtin(const FiltroConsistencia &f)
{
    return {.PCOD_EMP = f.company,
            .PSITUACAO = f.situacao,
            .PCLASSE = f.classe,
            .PNCM = f.ncm.trimmed()};
}

// The order of the tests matters: a pair's test does not look at the third flag, so all three come
// first, and pairs come before single taxes. With ICMS and IPI ticked, the first three tests fail
// and the fourth gives "ICMS e IPI".
QString descricaoImpostos(bool icms, bool pisCofins, bool ipi)
{
    if (icms && pisCofins && ipi)
        return QStringLiteral("ICMS, PIS/COFINS e IPI");
    if (pisCofins && ipi)
        return QStringLiteral("PIS/COFINS e IPI");
    if (icms && pisCofins)
        return QStringLiteral("ICMS e PIS/COFINS");
    if (icms && ipi)
        return QStringLiteral("ICMS e IPI");
    if (pisCofins)
        return QStringLiteral("PIS/COFINS");
    if (ipi)
        return QStringLiteral("IPI");
    if (icms)
        return QStringLiteral("ICMS");
    return QStringLiteral("-");
}

// Here too the combined case is tested before the single ones, and "-" stands for nothing ticked.
QString descricaoOutras(bool inventario, bool ncm)
{
    if (inventario && ncm)
        return u8("C.C. Inventário e NCM");
    if (ncm)
        return QStringLiteral("NCM");
    if (inventario)
        return u8("C.C. Inventário");
    return QStringLiteral("-");
}

// Looks up the trimmed code and falls back to the code itself: " 01 " gives "01-Matéria-Prima",
// while an unlisted "11" comes back as "11".
QString textoTipoItem(const QString &codigo)
{
    static const QHash<QString, QString> textos = {
        {QStringLiteral("00"), u8("00-Mercadoria para Revenda")},
        {QStringLiteral("01"), u8("01-Matéria-Prima")},
        {QStringLiteral("02"), u8("02-Embalagem")},
        {QStringLiteral("03"), u8("03-Produto em Processo")},
        {QStringLiteral("04"), u8("04-Produto Acabado")},
        {QStringLiteral("05"), u8("05-Subproduto")},
        {QStringLiteral("06"), u8("06-Produto Intermediário")},
        {QStringLiteral("07"), u8("07-Material de Uso e Consumo")},
        {QStringLiteral("08"), u8("08-Ativo Imobilizado")},
        {QStringLiteral("09"), u8("09-Serviços")},
        {QStringLiteral("10"), u8("10-Outros insumos")},
        {QStringLiteral("99"), u8("99-Outras")},
    };
    const QString code = codigo.trimmed();
    return textos.value(code, code);
}

// Upper case is applied after the lookup, so an unlisted code that has letters is changed too;
// "05" gives "05-SUBPRODUTO".
QString textoTipoItemMaiusculo(const QString &codigo)
{
    return textoTipoItem(codigo).toUpper();
}

// True for 00 to 06 and for 10. Of the codes textoTipoItem lists, 07, 08, 09 and 99 give false, as
// does a blank or unlisted code.
bool tipoItemProducao(const QString &codigo)
{
    static const QStringList tipos{QStringLiteral("00"), QStringLiteral("01"),
                                   QStringLiteral("02"), QStringLiteral("03"),
                                   QStringLiteral("04"), QStringLiteral("05"),
                                   QStringLiteral("06"), QStringLiteral("10")};
    return tipos.contains(codigo.trimmed());
}

// Sets the width and cell positions of the tax report's rows. They are filled by name, so
// reordering needs no change in the filling code, but a name used there cannot be renamed or
// removed here alone.
QStringList colunasConsistenciaTrib()
{
    return {QStringLiteral("TIPO"),
            QStringLiteral("IMPOSTO"),
            QStringLiteral("ORDEM"),
            QStringLiteral("COD_EMP"),
            QStringLiteral("COD_PROD"),
            QStringLiteral("DESCRICAO"),
            QStringLiteral("NBM"),
            QStringLiteral("UNID"),
            QStringLiteral("UF"),
            QStringLiteral("CFOP"),
            QStringLiteral("CST_PIS"),
            QStringLiteral("CST_COFINS"),
            QStringLiteral("CST_IPI"),
            QStringLiteral("ALIQ_PIS"),
            QStringLiteral("ALIQ_COFINS"),
            QStringLiteral("ALIQ_IPI"),
            QStringLiteral("VR_PAUTA"),
            QStringLiteral("QTD_TRIB"),
            QStringLiteral("UNID_TRIB"),
            QStringLiteral("COD_FISCAL"),
            QStringLiteral("DESCRICAO_FIS"),
            QStringLiteral("CST_ICMS"),
            QStringLiteral("ALIQ_ICMS"),
            QStringLiteral("RED_BASE_ICMS"),
            QStringLiteral("MVA"),
            QStringLiteral("ALIQ_ICMS_ST"),
            QStringLiteral("PERC_DIFERIMENTO"),
            QStringLiteral("CFOP_AUX"),
            QStringLiteral("MOD_BC_ICMS"),
            QStringLiteral("MOD_BC_ICMS_ST"),
            QStringLiteral("VLR_PAUTA_ICMS_INTERNA"),
            QStringLiteral("VLR_PAUTA_ICMS_ST"),
            QStringLiteral("CRITICA_PIS_COFINS"),
            QStringLiteral("CRITICA_IPI"),
            QStringLiteral("CRITICA_ICMS"),
            QStringLiteral("CRITICA_CODBARRAS"),
            QStringLiteral("CRITICA_INVENTARIO"),
            QStringLiteral("CRITICA_NCM"),
            QStringLiteral("COD_BARRAS"),
            QStringLiteral("TIPO_ITEM"),
            QStringLiteral("INVENTARIO")};
}

// These rows are filled by position, unlike those of the tax report, so a change of order here
// must be repeated where PRC_ERP_VALIDA_GTIN builds its cells.
QStringList colunasValidaGtin()
{
    return {
        QStringLiteral("COD_PROD"), QStringLiteral("DESCRICAO"),     QStringLiteral("CODBARRAS"),
        QStringLiteral("OK"),       QStringLiteral("CRITICA"),       QStringLiteral("NBM"),
        QStringLiteral("UNID"),     QStringLiteral("SETOR_ESTOQUE"), QStringLiteral("DESC_SETEST")};
}

} // namespace tarvo::catalogue
